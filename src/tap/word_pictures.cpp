// Word pictures: `obj_spell_<word>` and `obj_spell_obj_<word>`. The rest scale is whatever the
// content gave the instance, taken once at Create; it need not be 1 and may differ per axis.
#include "tap/word_pictures.h"

#include <array>
#include <string_view>

namespace tb::tap {
namespace {

struct WordPictureSpec {
    std::string_view object;
    std::string_view word;
};

// Every picture says the word of its name, except `obj_spell_obj_cow`, which says `snd_cup`.
inline constexpr std::array<WordPictureSpec, 40> kWordPictures{{
    {"obj_spell_ant", "snd_ant"},       {"obj_spell_baby", "snd_baby"},
    {"obj_spell_bat", "snd_bat"},       {"obj_spell_bear", "snd_bear"},
    {"obj_spell_bell", "snd_bell"},     {"obj_spell_bus", "snd_bus"},
    {"obj_spell_car", "snd_car"},       {"obj_spell_cat", "snd_cat"},
    {"obj_spell_cow", "snd_cow"},       {"obj_spell_dog", "snd_dog"},
    {"obj_spell_fish", "snd_fish"},     {"obj_spell_fox", "snd_fox"},
    {"obj_spell_king", "snd_king"},     {"obj_spell_obj_ball", "snd_ball"},
    {"obj_spell_obj_bee", "snd_bee"},   {"obj_spell_obj_boat", "snd_boat"},
    {"obj_spell_obj_book", "snd_book"}, {"obj_spell_obj_box", "snd_box"},
    {"obj_spell_obj_boy", "snd_boy"},   {"obj_spell_obj_cow", "snd_cup"},
    {"obj_spell_obj_ear", "snd_ear"},   {"obj_spell_obj_egg", "snd_egg"},
    {"obj_spell_obj_eye", "snd_eye"},   {"obj_spell_obj_fan", "snd_fan"},
    {"obj_spell_obj_food", "snd_food"}, {"obj_spell_obj_gift", "snd_gift"},
    {"obj_spell_obj_hat", "snd_hat"},   {"obj_spell_obj_hen", "snd_hen"},
    {"obj_spell_obj_ice", "snd_ice"},   {"obj_spell_obj_ink", "snd_ink"},
    {"obj_spell_obj_jam", "snd_jam"},   {"obj_spell_obj_key", "snd_key"},
    {"obj_spell_obj_milk", "snd_milk"}, {"obj_spell_obj_owl", "snd_owl"},
    {"obj_spell_obj_pen", "snd_pen"},   {"obj_spell_obj_pig", "snd_pig"},
    {"obj_spell_obj_rat", "snd_rat"},   {"obj_spell_obj_ring", "snd_ring"},
    {"obj_spell_obj_toy", "snd_toy"},   {"obj_spell_obj_van", "snd_van"},
}};

void back_to_rest(Instance& self) {
    const RestScaleVars& rest = self.var<RestScaleVars>();
    self.xscale = rest.dx;
    self.yscale = rest.dy;
}

void stop_word(Game& game, Instance& self) {
    game.stop(game.row<WordPicture>(self).word);
}

}  // namespace

const Behaviour kWordPictureBehaviour{
    .create =
        [](Game&, Instance& self) {
            self.vars.emplace<RestScaleVars>(RestScaleVars{self.xscale, self.yscale});
        },
    .timer0 = [](Game& game,
                 Instance& self) { game.play(game.row<WordPicture>(self).word, kWordPriority); },
    // The Press silences every playing copy of the word, whoever started it.
    .press =
        [](Game& game, Instance& self) {
            self.xscale += kWordPictureGrowth;
            self.yscale += kWordPictureGrowth;
            stop_word(game, self);
        },
    // A Release while a word is waiting moves its start on: one word, 4 frames after the last.
    .release =
        [](Game& game, Instance& self) {
            back_to_rest(self);
            game.set_timer(self, 0, kWordDelay);
        },
    // The finger slid off: the picture is back at rest and no word is said.
    .pointer_leave = [](Game&, Instance& self) { back_to_rest(self); },
    .outside_room = stop_word,
};

void define_word_pictures(Registry& registry) {
    for (const WordPictureSpec& entry : kWordPictures)
        registry.define(entry.object, kWordPictureBehaviour,
                        registry.keep(WordPicture{registry.sound(entry.word)}));
}

}  // namespace tb::tap

// Answer objects. A right answer wiggles, removes itself at the end of the wiggle, and as it
// goes starts the celebration and the praise voice. A wrong answer shakes sideways and says
// `snd_no`. The content places these four objects with whatever picture a question needs.
#include "tap/answers.h"

#include <array>

#include "flow/wiggle.h"

namespace tb::tap {
namespace {

enum class ClickAt : std::uint8_t { Never, Destroy, Create };

// The three right answers differ only in when the click `snd_button` (priority 1) is heard.
struct RightAnswerSpec {
    std::string_view object;
    ClickAt click;
};

inline constexpr std::array<RightAnswerSpec, 3> kRightAnswers{{
    {"obj_alphabet_main_a", ClickAt::Never},
    {"obj_apple_main", ClickAt::Destroy},
    {"obj_find_color_purple_pencil_main", ClickAt::Create},  // as soon as the room starts
}};

struct RightAnswer {
    ClickAt click;
    SoundId button;
    const flow::Celebration* celebration;
};

const Behaviour kRightAnswer{
    .create =
        [](Game& game, Instance& self) {
            const auto& row = game.row<RightAnswer>(self);
            if (row.click == ClickAt::Create) game.play(row.button, 1);
            flow::wiggle_setup(self);
        },
    .step =
        [](Game& game, Instance& self) {
            if (flow::wiggle_step(self)) game.remove(self);
        },
    .release = [](Game&, Instance& self) { flow::wiggle_start(self); },
    .destroy =
        [](Game& game, Instance& self) {
            const auto& row = game.row<RightAnswer>(self);
            if (row.click == ClickAt::Destroy) game.play(row.button, 1);
            flow::start_celebration(game, *row.celebration, self.x, self.y);
            flow::play_praise(game, *row.celebration);
        },
};

// The shake: 10 pixels left, 20 right, 10 back, two updates a Step.
inline constexpr int kShakeReach = 10;

void shake_update(ShakeVars& s) {
    if (!s.anim_run) return;
    switch (s.anim_state) {
        case 0:
            if (s.anim_v > -kShakeReach)
                --s.anim_v;
            else
                s.anim_state = 1;
            break;
        case 1:
            if (s.anim_v < kShakeReach)
                ++s.anim_v;
            else
                s.anim_state = 2;
            break;
        default:
            if (s.anim_v > 0)
                --s.anim_v;
            else
                s.anim_run = false;
            break;
    }
}

struct WrongAnswer {
    SoundId no;
};

const Behaviour kWrongAnswer{
    .create = [](Game&, Instance& self) { self.vars.emplace<ShakeVars>(); },
    .step =
        [](Game&, Instance& self) {
            ShakeVars& s = self.var<ShakeVars>();
            shake_update(s);
            shake_update(s);
            self.x = self.xstart + s.anim_v;
        },
    .release =
        [](Game& game, Instance& self) {
            self.vars.emplace<ShakeVars>(ShakeVars{.anim_run = true});
            game.play(game.row<WrongAnswer>(self).no, 0);
        },
};

}  // namespace

AnswerKind answer_kind(const ObjectKind& kind) {
    if (kind.behaviour == &kRightAnswer) return AnswerKind::Right;
    if (kind.behaviour == &kWrongAnswer) return AnswerKind::Wrong;
    return AnswerKind::None;
}

void define_answers(Registry& registry, const flow::Celebration& celebration) {
    const SoundId button = registry.sound("snd_button");
    for (const RightAnswerSpec& entry : kRightAnswers)
        registry.define(entry.object, kRightAnswer,
                        registry.keep(RightAnswer{entry.click, button, &celebration}));
    registry.define("obj_alphabet_dump_a", kWrongAnswer,
                    registry.keep(WrongAnswer{registry.sound("snd_no")}));
}

}  // namespace tb::tap

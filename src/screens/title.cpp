// The title screen: a sleeping character, its animated sleep picture and the play button. A tap
// on the play button wakes the character (the sleeping one and the sleep picture go, a waking
// one takes their place at (580, 543)), clicks, and 50 frames after the last tap opens the first
// menu page. The play button does not wiggle.
#include "screens/screens.h"

namespace tb::screens {
namespace {

inline constexpr int kMenuWait = 50;
inline constexpr double kWakingX = 580, kWakingY = 543, kWakingDepth = 0;
inline constexpr double kSleepAnimationSpeed = 0.1;

struct PlayButton {
    KindId sleeping;
    KindId sleep_picture;
    SoundId click;
    RoomRef menu;
};

struct SleepingCharacter {
    KindId waking;
};

// Every tap wakes whatever still sleeps, clicks and sets the menu wait back to 50 frames, so
// the menu opens 50 frames after the last tap.
const Behaviour kPlayButton{
    .timer0 = [](Game& game, Instance& self) { game.go_to(game.row<PlayButton>(self).menu); },
    .release =
        [](Game& game, Instance& self) {
            const auto& row = game.row<PlayButton>(self);
            game.remove_all(row.sleeping);  // each one's Destroy puts a waking character in place
            game.remove_all(row.sleep_picture);
            game.play(row.click, 0);
            game.set_timer(self, 0, kMenuWait);
        },
};

// Wherever the sleeping character stood, the waking one stands at (580, 543).
const Behaviour kSleepingCharacter{
    .destroy =
        [](Game& game, Instance& self) {
            game.create(game.row<SleepingCharacter>(self).waking, kWakingX, kWakingY, kWakingDepth);
        },
};

// The waking character is only a picture.
const Behaviour kWakingCharacter{};

// The sleep picture plays at one tenth of its sprite's rate.
const Behaviour kSleepPicture{
    .create = [](Game&, Instance& self) { self.image_speed = kSleepAnimationSpeed; },
};

}  // namespace

void define_title_screen(Registry& registry) {
    const KindId waking = registry.define("obj_character_weak_up", kWakingCharacter);
    const KindId sleeping = registry.define("obj_character_sleep", kSleepingCharacter,
                                            registry.keep(SleepingCharacter{waking}));
    const KindId sleep_picture = registry.define("obj_sleep_zeee", kSleepPicture);
    registry.define("obj_play_btn", kPlayButton,
                    registry.keep(PlayButton{sleeping, sleep_picture, registry.sound("snd_button"),
                                             registry.room("rm_menu_01")}));
}

}  // namespace tb::screens

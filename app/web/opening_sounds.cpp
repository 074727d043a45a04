#include "opening_sounds.h"

#include <algorithm>

#include "runtime/null_platform.h"

namespace tb::web {

namespace {

class Listener final : public NullPlatform {
  public:
    void play(SoundId sound, int) override {
        if (std::find(heard.begin(), heard.end(), sound) == heard.end()) heard.push_back(sound);
    }
    std::vector<SoundId> heard;
};

}  // namespace

std::vector<SoundId> opening_sounds(const Registry& registry, const Content& content,
                                    int room_index, int frames) {
    if (room_index < 0 || room_index >= static_cast<int>(content.rooms.size())) return {};
    Listener listener;
    Game game(registry, content, listener.platform(), 1);
    game.start(room_index);
    for (int f = 0; f < frames && !game.ended() && game.room_index() == room_index; ++f)
        game.run_frame();
    return std::move(listener.heard);
}

}  // namespace tb::web

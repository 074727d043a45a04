// Fuzz target: the content loader. Any text is either refused with a ContentError (naming the
// file and what is wrong) or loaded; loaded content then plays for a few dozen frames, with taps
// on its instances, so that content the loader lets through cannot crash the game either.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "content/load.h"
#include "replay/trace.h"
#include "runtime/game.h"

namespace {

constexpr std::uint64_t kFrames = 40;

void play(const tb::Registry& registry, const tb::Content& content) {
    std::ostream nowhere(nullptr);
    tb::replay::TraceRecorder platform(registry, nowhere);
    tb::Game game(registry, content, tb::Platform{platform, platform, platform}, 1, &platform);
    platform.attach(game);
    game.start();
    for (std::uint64_t f = 1; f <= kFrames && !game.ended(); ++f) {
        // Every other frame, a tap where one of the room's placements stands.
        const auto& placed = game.room().instances;
        if (f % 2 == 0 && !placed.empty()) {
            const tb::Placement& p = placed[(f / 2) % placed.size()];
            game.queue_pointer({tb::PointerAction::Press, p.x, p.y});
            game.queue_pointer({tb::PointerAction::Release, p.x, p.y});
        }
        game.run_frame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tb::Registry& registry = tb::game_registry();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tb::Content content;
    try {
        content = tb::parse_content(text, "fuzz.json", registry, tb::game_room_checks());
    } catch (const tb::ContentError& e) {
        // A refusal must say which file it is about.
        if (std::string_view(e.what()).substr(0, 10) != "fuzz.json:") __builtin_trap();
        return 0;
    }
    play(registry, content);
    return 0;
}

// Fuzz target: the replay script parser. Any text is either refused with a ScriptError (naming
// the file and the line) or parsed; a parsed script that ends within a few hundred frames is
// then played on the game's own content from the title screen, where its Ad events reach the
// ad controller. A line whose @OBJECT stands nowhere is refused too, with a ScriptError.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "content/load.h"
#include "replay/replay.h"
#include "replay/script.h"

namespace {

constexpr std::uint64_t kLongestPlayed = 600;

bool names_the_file(const tb::replay::ScriptError& e) {
    return std::string_view(e.what()).substr(0, 12) == "fuzz.script:";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tb::Registry& registry = tb::game_registry();
    static const tb::Content content =
        tb::load_content_file(tb::builtin_content_path(), registry, tb::game_room_checks());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<tb::replay::ScriptInput> input;
    try {
        input.emplace(tb::replay::ScriptInput::from_text(std::string(text), "fuzz.script"));
    } catch (const tb::replay::ScriptError& e) {
        if (!names_the_file(e)) __builtin_trap();
        return 0;
    }
    if (input->last_frame() == 0 || input->last_frame() > kLongestPlayed) return 0;
    tb::replay::ReplayOptions options;
    options.frames = input->last_frame() + 30;
    std::ostream nowhere(nullptr);
    try {
        tb::replay::run_replay(registry, content, options, *input, nowhere);
    } catch (const tb::replay::ScriptError& e) {
        if (!names_the_file(e)) __builtin_trap();
    }
    return 0;
}

// tindlebox-sim: the headless game. Plays a script of pointer and Ad events frame by frame
// and writes a trace of what the game did, one JSON line per event. See docs/replay.md.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "content/load.h"
#include "host/safe_file.h"
#include "replay/autoplay.h"
#include "replay/monkey.h"
#include "replay/replay.h"
#include "validate/sound_places.h"
#include "validate/validate.h"

namespace {

constexpr const char* kUsage =
    "usage: tindlebox-sim [--content FILE] [--room NAME] [--script FILE|-] [--frames N]\n"
    "                     [--seed N] [--watch OBJECT]... [--say-again-delay FRAMES]\n"
    "                     [--autoplay]\n"
    "       tindlebox-sim [--content FILE] [--seed N] --monkey FRAMES [--trace]\n"
    "       tindlebox-sim [--content FILE] --rooms | --validate [--sounds DIR]\n"
    "       tindlebox-sim --sound-places\n";

[[noreturn]] void bad_argument(const std::string& what) {
    std::cerr << "tindlebox-sim: " << what << "\n" << kUsage;
    std::exit(2);
}

std::uint64_t whole_number(const std::string& flag, const std::string& text) {
    std::size_t used = 0;
    unsigned long long v = 0;
    try {
        v = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '-')
        bad_argument(flag + " needs a whole number, not \"" + text + "\"");
    return v;
}

// A count of frames: at least 1, at most the last frame a script may name.
std::uint64_t frame_count(const std::string& flag, const std::string& text) {
    const std::uint64_t v = whole_number(flag, text);
    if (v < 1 || v > tb::replay::kLastFrame)
        bad_argument(flag + " needs a whole number from 1 to " +
                     std::to_string(tb::replay::kLastFrame) + ", not " + text);
    return v;
}

// The script's text: a regular file, or standard input for "-".
std::string read_script(const std::string& path) {
    // Moved out, not copied: a long script is held once.
    tb::host::FileBytes file = path == "-"
                                   ? tb::host::read_standard_input(tb::replay::kMaxScriptBytes)
                                   : tb::host::read_regular_file(path, tb::replay::kMaxScriptBytes,
                                                                 tb::host::EmptyFile::Allowed);
    if (!file.ok())
        throw tb::replay::ScriptError((path == "-" ? "<stdin>" : path) + ": " + file.problem);
    return std::move(file.bytes);
}

// The trace goes to standard output; a trace that could not be written all is a failed run.
int trace_written(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "tindlebox-sim: the trace cannot be written (standard output failed)\n";
    return 1;
}

// A say-again delay: whole frames, up to ten minutes at 60 frames a second.
int delay_frames(const std::string& flag, const std::string& text) {
    const std::uint64_t frames = whole_number(flag, text);
    if (frames > 36000) bad_argument(flag + " takes at most 36000 frames, not " + text);
    return static_cast<int>(frames);
}

// Monkey play: reports what it did, and exits 1 naming the frame, the room and the rule at the
// first broken rule.
int run_monkey(const tb::Registry& registry, const tb::Content& content, std::uint64_t frames,
               std::uint64_t seed, bool trace) {
    tb::replay::MonkeyOptions options;
    options.frames = frames;
    options.seed = seed;
    options.trace = trace;
    const auto report = tb::replay::run_monkey(registry, content, options, std::cout);
    const auto& c = report.counts;
    std::cerr << "monkey: seed " << seed << ": " << report.frames << " frames, "
              << report.rooms_visited() << " of " << content.rooms.size() << " rooms visited, "
              << report.launches << " games started; " << c.taps << " taps, " << c.matches
              << " matching drags, " << c.drags << " other drags, " << c.slides << " slides, "
              << c.stray_releases << " stray releases, " << c.holds << " long holds, " << c.bursts
              << " bursts, " << c.ad_events + c.untyped_ad_events << " Ad events ("
              << c.untyped_ad_events << " without type), " << c.orientations
              << " orientation changes, " << c.sdk_answers << " SDK answers, " << c.jumps
              << " jumps, " << c.sweeps << " sweeps over every button and piece\n"
              << "monkey: the game made " << report.seen.room_changes << " room changes and "
              << report.seen.celebrations << " celebrations, removed " << report.seen.removals
              << " instances, fired " << report.seen.timers << " timers and played "
              << report.seen.sounds << " sounds\n";
    if (const auto& v = report.violation) {
        std::cerr << "monkey: frame " << v->frame << " (game frame " << v->game_frame << "), room "
                  << v->room << ": " << v->rule << ": " << v->detail << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string content_path = tb::builtin_content_path();
    std::string script_path;
    tb::replay::ReplayOptions options;
    bool list_rooms = false, validate = false, sound_places = false, autoplay = false,
         trace = false;
    std::string sounds_dir;
    std::optional<std::uint64_t> monkey;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) bad_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--content")
            content_path = value();
        else if (a == "--room")
            options.start_room = value();
        else if (a == "--script")
            script_path = value();
        else if (a == "--frames")
            options.frames = frame_count(a, value());
        else if (a == "--seed")
            options.seed = whole_number(a, value());
        else if (a == "--watch")
            options.watch.push_back(value());
        else if (a == "--say-again-delay")
            options.say_again_delay = delay_frames(a, value());
        else if (a == "--rooms")
            list_rooms = true;
        else if (a == "--validate")
            validate = true;
        else if (a == "--sounds")
            sounds_dir = value();
        else if (a == "--sound-places")
            sound_places = true;
        else if (a == "--autoplay")
            autoplay = true;
        else if (a == "--monkey")
            monkey = frame_count(a, value());
        else if (a == "--trace")
            trace = true;
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else
            bad_argument("unknown option " + a);
    }

    try {
        const tb::Registry& registry = tb::game_registry();
        if (sound_places) {
            tb::validate::write_sound_places(registry, std::cout);
            return 0;
        }
        if (validate) {
            // Every problem is listed, not only the first the loader would refuse.
            const tb::Content content = tb::load_content_file(content_path, registry);
            tb::validate::ValidateInputs inputs;
            const std::filesystem::path dir = std::filesystem::path(content_path).parent_path();
            inputs.content_dir = dir.string();
            inputs.sound_rows = tb::validate::read_sound_rows((dir / "sounds.tsv").string());
            inputs.sounds_dir = sounds_dir;
            const auto problems = tb::validate::validate_content(registry, content, inputs);
            for (const auto& p : problems) std::cout << content_path << ": " << p << "\n";
            if (!problems.empty()) return 1;
            std::cout << content_path << ": " << content.rooms.size() << " rooms, "
                      << content.sprites.size() << " sprites, " << registry.sounds().size()
                      << " sounds: no problems\n";
            return 0;
        }
        const tb::Content content =
            tb::load_content_file(content_path, registry, tb::game_room_checks());
        if (list_rooms) {
            for (const auto& room : content.rooms) std::cout << room.name << "\n";
            return 0;
        }
        if (monkey) {
            if (!script_path.empty() || autoplay)
                bad_argument("--monkey goes with neither --script nor --autoplay");
            return trace_written(run_monkey(registry, content, *monkey, options.seed, trace));
        }
        if (autoplay) {
            if (!script_path.empty()) bad_argument("--autoplay and --script cannot go together");
            tb::replay::Autoplay input;
            tb::replay::run_replay(registry, content, options, input, std::cout);
            return trace_written(0);
        }

        std::string script_name = script_path == "-" ? "<stdin>" : script_path;
        tb::replay::ScriptInput input = tb::replay::ScriptInput::from_text(
            script_path.empty() ? std::string() : read_script(script_path), script_name);
        tb::replay::run_replay(registry, content, options, input, std::cout);
        return trace_written(0);
    } catch (const tb::ContentError& e) {
        std::cerr << "tindlebox-sim: " << e.what() << "\n";
        return 2;
    } catch (const tb::replay::ScriptError& e) {
        std::cerr << "tindlebox-sim: " << e.what() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "tindlebox-sim: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

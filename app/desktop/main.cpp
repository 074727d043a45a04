// tindlebox: the game on a Linux desktop or laptop, with a mouse or a touch screen.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app.h"
#include "content/load.h"
#include "heap_use.h"
#include "options.h"
#include "replay/script.h"
#include "start_clock.h"
#include "stop_signal.h"

namespace {

namespace fs = std::filesystem;

// Where the game's own files are: in the source and build trees when the program is the one the
// build made, where it made it; anywhere else it is installed and reads only its installed
// files, beside it in <prefix>/share/tindlebox, even when the build tree is on the machine too.
struct Installed {
    fs::path content_file;
    fs::path sounds;
    fs::path data;
};

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

Installed find_files() {
    fs::path program_folder;
    if (char* base = SDL_GetBasePath()) {
        program_folder = base;
        SDL_free(base);
    }
    if (program_folder.empty() || same_folder(program_folder, TB_DESKTOP_BUILD_DIR)) {
        const fs::path builtin = tb::builtin_content_path();
        return {builtin, TB_DESKTOP_SOUNDS_DIR, builtin.parent_path()};
    }
    const fs::path share = program_folder / TB_DESKTOP_DATA_FROM_BIN;
    return {share / "content" / "game.json", share / "sounds", share / "content"};
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    tb::desktop::StartClock start_clock(started);
    tb::desktop::keep_large_blocks_apart();
    tb::desktop::Log log;
    tb::desktop::Options options;
    try {
        options = tb::desktop::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const tb::desktop::OptionError& e) {
        log.line(e.what());
        std::fputs(tb::desktop::kUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(tb::desktop::kUsage, stdout);
        return 0;
    }

    const Installed installed = find_files();
    const fs::path content_file =
        options.content.empty() ? installed.content_file : fs::path(options.content);
    tb::desktop::Folders folders{
        fs::absolute(content_file).parent_path(),
        options.sounds.empty() ? installed.sounds : fs::path(options.sounds), installed.data};
    if (options.verbose)
        log.line("content " + content_file.string() + ", recordings in " + folders.sounds.string());
    const tb::Registry& registry = tb::game_registry();
    start_clock.mark("registry");
    tb::Content content;
    try {
        content = tb::load_content_file(content_file.string(), registry, tb::game_room_checks());
    } catch (const tb::ContentError& e) {
        log.line(e.what());
        return 2;
    }
    start_clock.mark("content");
    if (!options.room.empty() && content.room_index(options.room) < 0) {
        log.line(content_file.string() + ": no room named " + options.room);
        return 2;
    }
    const std::uint64_t seed = options.seed             ? *options.seed
                               : options.script.empty() ? std::random_device{}()
                                                        : 1;

    // Asked before SDL starts: the probe of OpenGL forks, and the game has no threads yet.
    const char* forced = SDL_getenv("TINDLEBOX_RENDERER");
    const tb::desktop::RendererDecision renderer = tb::desktop::choose_renderer(
        options.renderer, forced ? forced : "", tb::desktop::machine_probes());
    tb::desktop::apply_renderer_hints(renderer.renderer);
    start_clock.mark("renderer choice");
    if (options.verbose)
        log.line(
            std::string("renderer: ") +
            (renderer.renderer == tb::desktop::Renderer::Software ? "software" : "accelerated") +
            " (" + renderer.why + ")");

    // SIGTERM and SIGINT are the game's own, so that they end it whatever it is doing.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    tb::desktop::catch_stop_signals();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.line(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    start_clock.mark("display");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        log.line(std::string("no sound: ") + SDL_GetError());
    start_clock.mark("audio");

    int status = 0;
    try {
        status = tb::desktop::run_desktop(options, registry, content, folders, renderer.renderer,
                                          seed, log, started, &start_clock);
    } catch (const tb::replay::ScriptError& e) {
        log.line(e.what());
        status = 2;
    }
    SDL_Quit();
    return status;
}

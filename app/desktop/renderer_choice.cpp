#include "renderer_choice.h"

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace tb::desktop {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// OpenGL renderers that draw on the processor: Mesa's, Windows' and Apple's.
constexpr std::array<std::string_view, 7> kProcessorGl{"llvmpipe",
                                                       "softpipe",
                                                       "swrast",
                                                       "software rasterizer",
                                                       "lavapipe",
                                                       "basic render driver",
                                                       "apple software renderer"};

// Kernel display drivers with no drawing engine of their own: a render node of theirs is
// Mesa on the processor all the same.
constexpr std::array<std::string_view, 11> kNoGpuDrivers{"vgem",  "vkms", "simpledrm", "simplefb",
                                                         "efifb", "evdi", "udl",       "bochs-drm",
                                                         "bochs", "ast",  "mgag200"};

}  // namespace

std::optional<RendererMode> parse_renderer_mode(std::string_view text) {
    if (text == "software") return RendererMode::Software;
    if (text == "accelerated") return RendererMode::Accelerated;
    if (text == "auto") return RendererMode::Auto;
    return std::nullopt;
}

bool is_hardware_gl(std::string_view gl_renderer) {
    const std::string name = lower(gl_renderer);
    if (name.find_first_not_of(" \t") == std::string::npos) return false;
    return std::none_of(kProcessorGl.begin(), kProcessorGl.end(), [&](std::string_view soft) {
        return name.find(soft) != std::string::npos;
    });
}

bool is_gpu_driver(std::string_view drm_driver) {
    if (drm_driver.empty()) return false;
    const std::string name = lower(drm_driver);
    return std::find(kNoGpuDrivers.begin(), kNoGpuDrivers.end(), name) == kNoGpuDrivers.end();
}

RendererDecision choose_renderer(RendererMode option, std::string_view environment,
                                 const RendererProbes& probes) {
    auto forced = [](RendererMode mode, std::string why) {
        return RendererDecision{
            mode == RendererMode::Software ? Renderer::Software : Renderer::Accelerated,
            std::move(why)};
    };
    if (option != RendererMode::Auto) return forced(option, "as --renderer asks");
    std::string note;
    if (!environment.empty()) {
        const auto mode = parse_renderer_mode(environment);
        if (mode && *mode != RendererMode::Auto) return forced(*mode, "as TINDLEBOX_RENDERER asks");
        if (!mode)
            note = "TINDLEBOX_RENDERER=" + std::string(environment) +
                   " is not software, accelerated or auto; ";
    }
    const std::vector<std::string> drivers = probes.gpu_drivers();
    if (std::none_of(drivers.begin(), drivers.end(),
                     [](const std::string& d) { return is_gpu_driver(d); }))
        return {Renderer::Software, note + "no graphics card"};
    const std::optional<std::string> gl = probes.gl_renderer();
    if (!gl) return {Renderer::Software, note + "OpenGL does not open"};
    if (!is_hardware_gl(*gl))
        return {Renderer::Software, note + "OpenGL is " + *gl + ", drawn by the processor"};
    return {Renderer::Accelerated, note + "OpenGL is " + *gl};
}

std::vector<std::string> gpu_drivers_of_machine() {
#ifdef __linux__
    namespace fs = std::filesystem;
    std::vector<std::string> drivers;
    std::error_code ec;
    for (fs::directory_iterator it("/sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind("renderD", 0) != 0) continue;
        const fs::path driver = fs::read_symlink(it->path() / "device" / "driver", ec);
        drivers.push_back(ec ? std::string("unknown") : driver.filename().string());
        ec.clear();
    }
    // NVIDIA's own driver, without its DRM module, shows only its own device.
    if (fs::exists("/dev/nvidiactl", ec)) drivers.emplace_back("nvidia");
    return drivers;
#else
    return {"unknown"};  // elsewhere only OpenGL itself can tell
#endif
}

std::optional<std::string> gl_renderer_in_child(int timeout_ms) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The child: an OpenGL context in a hidden window, its renderer's name down the pipe.
        // It leaves without running the parent's exit handlers or flushing its streams.
        close(fds[0]);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const unsigned char* (*)(unsigned int);
        auto get =
            context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* name = get ? get(kGlRenderer) : nullptr;
        if (!name) _exit(1);
        const std::string text(reinterpret_cast<const char*>(name));
        const bool written =
            write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        if (text.size() < 1024) text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (!complete) kill(child, SIGKILL);  // a driver that hangs is not waited for
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return std::nullopt;
    return text;
}

RendererProbes machine_probes() {
    return {gpu_drivers_of_machine, [] { return gl_renderer_in_child(3000); }};
}

void apply_renderer_hints(Renderer renderer) {
    if (renderer != Renderer::Software) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Without this SDL would make the software renderer's window surface through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace tb::desktop

// Which of SDL's renderers the game draws with. With a graphics card, the accelerated one
// (OpenGL): smooth, and cheap for the processor. Without one, OpenGL is Mesa drawing on the
// processor (llvmpipe, softpipe, swrast), which maps some 60 MiB of libLLVM and its driver and
// costs several times the processor time of SDL's own software renderer: then the software
// renderer, with nothing of OpenGL loaded into the game.
//
// The machine is asked without loading OpenGL into the game: first whether the kernel drives a
// graphics card at all (a render node of a GPU driver under /sys/class/drm, or NVIDIA's own
// device); only then a short-lived child process opens an OpenGL context and tells the name of
// its renderer (GL_RENDERER). --renderer and TINDLEBOX_RENDERER force either choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::desktop {

enum class Renderer : std::uint8_t { Software, Accelerated };
enum class RendererMode : std::uint8_t { Auto, Software, Accelerated };

// "software", "accelerated" or "auto"; nothing for any other text.
std::optional<RendererMode> parse_renderer_mode(std::string_view text);

// Whether an OpenGL renderer's name (GL_RENDERER) is a GPU's rather than Mesa's drawing on the
// processor. An empty name (no OpenGL at all) is not.
bool is_hardware_gl(std::string_view gl_renderer);
// Whether a kernel DRM driver (the driver of a /dev/dri render node) drives a graphics card.
bool is_gpu_driver(std::string_view drm_driver);

// What the machine is asked, so that the choice can be tried without the machine.
struct RendererProbes {
    // The drivers of the kernel's render nodes (and "nvidia" for NVIDIA's own device).
    std::function<std::vector<std::string>()> gpu_drivers;
    // GL_RENDERER of an OpenGL context, asked in a child process; nothing when none opens.
    std::function<std::optional<std::string>()> gl_renderer;
};

struct RendererDecision {
    Renderer renderer = Renderer::Software;
    std::string why;  // for --verbose: "no graphics card", "OpenGL is llvmpipe (...)"
};

// The option wins over the environment variable (its text, empty when unset), which wins over
// asking the machine. A variable with another value is told in `why` and not followed.
RendererDecision choose_renderer(RendererMode option, std::string_view environment,
                                 const RendererProbes& probes);

// The machine's own probes (Linux's /sys/class/drm and /dev, and a forked child).
RendererProbes machine_probes();
std::vector<std::string> gpu_drivers_of_machine();
std::optional<std::string> gl_renderer_in_child(int timeout_ms);

// Sets SDL's hints for the renderer: for Software, SDL's software renderer whose window
// surface is not made through OpenGL either. Before the window is created.
void apply_renderer_hints(Renderer renderer);

}  // namespace tb::desktop

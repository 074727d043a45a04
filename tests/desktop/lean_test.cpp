// The desktop game's thrift: which renderer it draws with, and the frames it does not draw
// again because they look like the last one shown.
#include <SDL.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "app.h"
#include "content/load.h"
#include "host/redraw.h"
#include "options.h"
#include "overlay_look.h"
#include "renderer_choice.h"
#include "replay/replay.h"
#include "replay/script.h"

namespace tb::desktop {
namespace {

// --- The renderer.

TEST(RendererChoice, TellsAGraphicsCardFromOpenGLOnTheProcessor) {
    struct Case {
        const char* gl_renderer;
        bool hardware;
    };
    for (const Case& c : std::vector<Case>{
             {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
             {"softpipe", false},
             {"Software Rasterizer", false},
             {"Mesa X11 (swrast)", false},
             {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", false},
             {"D3D12 (Microsoft Basic Render Driver)", false},
             {"Apple Software Renderer", false},
             {"", false},
             {"  ", false},
             {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
             {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", true},
             {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", true},
             {"virgl (Intel(R) Xe Graphics)", true},
             {"V3D 4.2", true},
         })
        EXPECT_EQ(is_hardware_gl(c.gl_renderer), c.hardware) << '"' << c.gl_renderer << '"';

    struct Driver {
        const char* name;
        bool gpu;
    };
    for (const Driver& d : std::vector<Driver>{{"i915", true},
                                               {"amdgpu", true},
                                               {"nouveau", true},
                                               {"nvidia", true},
                                               {"virtio_gpu", true},
                                               {"vgem", false},
                                               {"vkms", false},
                                               {"simpledrm", false},
                                               {"evdi", false},
                                               {"", false}})
        EXPECT_EQ(is_gpu_driver(d.name), d.gpu) << d.name;
}

TEST(RendererChoice, TheOptionThenTheVariableThenTheMachine) {
    struct Case {
        const char* what;
        RendererMode option;
        const char* environment;
        std::vector<std::string> drivers;
        std::optional<std::string> gl;
        Renderer expected;
        bool gl_asked;
        const char* why;  // a part of the reason told with --verbose
    };
    const std::string intel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const std::vector<Case> cases{
        {"no card at all",
         RendererMode::Auto,
         "",
         {},
         intel,
         Renderer::Software,
         false,
         "no graphics card"},
        {"only a display without a drawing engine",
         RendererMode::Auto,
         "",
         {"simpledrm", "vgem"},
         intel,
         Renderer::Software,
         false,
         "no graphics card"},
        {"a card and its OpenGL",
         RendererMode::Auto,
         "",
         {"i915"},
         intel,
         Renderer::Accelerated,
         true,
         "OpenGL is Mesa Intel"},
        {"a card, but OpenGL on the processor (a virtual X server)",
         RendererMode::Auto,
         "",
         {"amdgpu"},
         llvmpipe,
         Renderer::Software,
         true,
         "drawn by the processor"},
        {"a card, but OpenGL does not open",
         RendererMode::Auto,
         "",
         {"nvidia"},
         std::nullopt,
         Renderer::Software,
         true,
         "OpenGL does not open"},
        {"the option forces the accelerated one",
         RendererMode::Accelerated,
         "software",
         {},
         std::nullopt,
         Renderer::Accelerated,
         false,
         "--renderer"},
        {"the option forces software",
         RendererMode::Software,
         "accelerated",
         {"i915"},
         intel,
         Renderer::Software,
         false,
         "--renderer"},
        {"the variable forces the accelerated one",
         RendererMode::Auto,
         "accelerated",
         {},
         std::nullopt,
         Renderer::Accelerated,
         false,
         "TINDLEBOX_RENDERER"},
        {"the variable forces software",
         RendererMode::Auto,
         "software",
         {"i915"},
         intel,
         Renderer::Software,
         false,
         "TINDLEBOX_RENDERER"},
        {"the variable says auto",
         RendererMode::Auto,
         "auto",
         {"i915"},
         intel,
         Renderer::Accelerated,
         true,
         "OpenGL is"},
        {"the variable is misspelt: told, and the machine decides",
         RendererMode::Auto,
         "sofware",
         {"i915"},
         intel,
         Renderer::Accelerated,
         true,
         "TINDLEBOX_RENDERER=sofware is not"},
    };
    for (const Case& c : cases) {
        bool asked = false;
        const RendererProbes probes{[&] { return c.drivers; },
                                    [&] {
                                        asked = true;
                                        return c.gl;
                                    }};
        const RendererDecision d = choose_renderer(c.option, c.environment, probes);
        EXPECT_EQ(d.renderer, c.expected) << c.what;
        EXPECT_EQ(asked, c.gl_asked) << c.what << ": OpenGL asked";
        EXPECT_NE(d.why.find(c.why), std::string::npos) << c.what << ": " << d.why;
    }
}

TEST(RendererChoice, IsAnOptionOfTheCommandLine) {
    EXPECT_EQ(parse_options({}).renderer, RendererMode::Auto);
    EXPECT_EQ(parse_options({"--renderer", "software"}).renderer, RendererMode::Software);
    EXPECT_EQ(parse_options({"--renderer", "accelerated"}).renderer, RendererMode::Accelerated);
    EXPECT_EQ(parse_options({"--renderer", "auto"}).renderer, RendererMode::Auto);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--renderer"}, {"--renderer", "opengl"}}) {
        try {
            parse_options(args);
            ADD_FAILURE() << args.back() << " was taken";
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find("--renderer"), std::string::npos) << e.what();
        }
    }
}

TEST(Autoplay, IsAnOptionThatTakesNoScript) {
    EXPECT_FALSE(parse_options({}).autoplay);
    EXPECT_TRUE(parse_options({"--autoplay"}).autoplay);
    EXPECT_THROW(parse_options({"--autoplay", "--script", "x.script"}), OptionError);
}

// SDL's dummy video driver has no OpenGL: the child says so.
TEST(RendererChoice, TheChildFindsNoOpenGLUnderTheDummyDriver) {
    EXPECT_EQ(gl_renderer_in_child(5000), std::nullopt);
}

// --- What is drawn over the room.

TEST(OverlayLook, EveryChangeOfTheOverlaysChangesTheLook) {
    parents::ParentalGate gate(3);
    OverlayState state{1280, 800, &gate, 1000, false, 0, false, false, false};
    auto look = [&] {
        std::vector<double> out;
        overlay_look(state, out);
        return out;
    };
    std::vector<double> before = look();
    auto changed = [&](const char* what, const std::function<void()>& change) {
        change();
        const std::vector<double> after = look();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(look(), after) << what << ": the same again";
        before = after;
    };
    EXPECT_EQ(look(), before) << "nothing changed";
    state.now_ms = 5000;
    EXPECT_EQ(look(), before) << "time alone, with the gate down";
    changed("the window resized", [&] { state.out_width = 1000; });
    changed("the banner shows", [&] { state.banner_showing = true; });
    changed("the banner moves to the top", [&] { state.banner_edge = 1; });
    changed("the card comes up", [&] { state.card_up = true; });
    changed("the note shows", [&] { state.note_up = true; });
    changed("the gate comes up", [&] {
        gate.open({parents::LeaveAction::OpenUrl, "https://example.test"});
    });
    state.now_ms = 6000;
    EXPECT_EQ(look(), before) << "time alone, with the gate up";
    changed("a key is pressed", [&] { gate.press(0, 4); });
    changed("the key comes up: a digit typed", [&] { gate.release(0, 4); });
    changed("the keyboard's focus moves",
            [&] { gate.move_focus(parents::ParentalGate::Direction::Forward); });
    changed("the gate goes", [&] { gate.close(); });
    changed("the parents' corner opens", [&] { state.corner_up = true; });
    changed("time, with the corner open", [&] { state.now_ms += 16; });
}

// --- The game's frames shown, or not.

const std::string kHere = TB_DESKTOP_TEST_DIR;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many of frames 1..frames look other than the frame before (frame 1 always), from a
// headless run of the same script.
std::uint64_t frames_that_change(const Content& content, const std::string& script,
                                 const std::string& room, std::uint64_t frames) {
    const Registry& registry = game_registry();
    std::ostream none(nullptr);
    replay::TraceRecorder recorder(registry, none);
    std::unique_ptr<replay::ScriptInput> input;
    if (!script.empty())
        input = std::make_unique<replay::ScriptInput>(
            replay::parse_script(read_text(script), script), script);
    Game game(registry, content, Platform{recorder, recorder, recorder}, 1);
    recorder.attach(game);
    game.start(room.empty() ? 0 : content.room_index(room));
    std::vector<DrawItem> last, now;
    int last_room = -1;
    std::uint64_t changes = 0;
    for (std::uint64_t f = 1; f <= frames; ++f) {
        if (input) input->before_frame(game, recorder, f);
        game.run_frame();
        game.draw_list(now);
        if (game.room_index() != last_room || !host::same_picture(now, last)) ++changes;
        last_room = game.room_index();
        std::swap(now, last);
    }
    return changes;
}

class Shown : public ::testing::Test {
  protected:
    void SetUp() override {
        apply_renderer_hints(Renderer::Software);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Runs the desktop game on the session content, unpaced (one game frame per loop); returns
    // how many frames it drew and showed.
    std::uint64_t shown(const std::string& script, const std::string& room, std::uint64_t frames) {
        Options options;
        options.script = script;
        options.room = room;
        options.frames = frames;
        options.pace = Pace::Unpaced;
        options.verbose = true;
        options.window = std::pair{640, 400};
        const Registry& registry = game_registry();
        m_content = load_content_file(kHere + "/session.json", registry, game_room_checks());
        std::ostringstream said;
        Log log(said);
        const Folders folders{kHere, kHere + "/no-sounds", kHere};
        EXPECT_EQ(run_desktop(options, registry, m_content, folders, Renderer::Software, 1, log,
                              std::chrono::steady_clock::now()),
                  0)
            << said.str();
        // "... s, N drawn and shown; ..."
        const std::string text = said.str();
        const std::size_t at = text.find(" drawn and shown");
        const std::size_t from = at == std::string::npos ? at : text.rfind(' ', at - 1);
        if (from == std::string::npos) {
            ADD_FAILURE() << text;
            return 0;
        }
        return std::stoull(text.substr(from + 1, at - from - 1));
    }

    Content m_content;
};

TEST_F(Shown, AMenuAtRestIsShownOnce) {
    EXPECT_EQ(shown("", "rm_menu_01", 120), 1u);
}

TEST_F(Shown, EachFrameThatChangesIsShownAgainAndNoOther) {
    const std::string script = kHere + "/session.script";
    const std::uint64_t n = shown(script, "", 330);
    const std::uint64_t expected = frames_that_change(m_content, script, "", 330);
    EXPECT_EQ(n, expected);
    EXPECT_GT(n, 50u) << "the session moves";
    EXPECT_LT(n, 300u) << "and rests between";
}

// The frame loop's clock, the test's own: each reading takes a tenth of a millisecond of it (the
// loop's own work), and a sleep moves it on by the time slept.
class TestClock final : public LoopClock {
  public:
    double now_seconds() override { return m_seconds += 0.0001; }
    void sleep_ms(std::uint32_t ms) override {
        m_seconds += ms / 1000.0;
        ++m_sleeps;
    }
    double seconds() const { return m_seconds; }
    int sleeps() const { return m_sleeps; }

  private:
    double m_seconds = 0;
    int m_sleeps = 0;
};

// At the room speed the loop runs the game's frames by its clock, whatever the machine: 120
// frames of a room of 60 a second take two seconds of it, give or take the frame under way,
// slept through between frames (there is no display to wait on), neither raced through nor
// fallen behind.
TEST_F(Shown, AtTheRoomSpeedTheLoopRunsTheFramesByItsClock) {
    Options options;
    options.frames = 120;
    options.pace = Pace::RoomSpeed;
    options.window = std::pair{640, 400};
    const Registry& registry = game_registry();
    m_content = load_content_file(kHere + "/session.json", registry, game_room_checks());
    ASSERT_EQ(m_content.rooms.front().speed, 60);
    std::ostringstream said;
    Log log(said);
    const Folders folders{kHere, kHere + "/no-sounds", kHere};
    TestClock clock;
    EXPECT_EQ(run_desktop(options, registry, m_content, folders, Renderer::Software, 1, log,
                          std::chrono::steady_clock::now(), nullptr, &clock),
              0)
        << said.str();
    EXPECT_NEAR(clock.seconds(), 2.0, 1.0 / 60);
    EXPECT_GE(clock.sleeps(), 60) << "the loop sleeps until each frame is due";
}

}  // namespace
}  // namespace tb::desktop

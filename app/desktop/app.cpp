#include "app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "desktop_platform.h"
#include "gate_keys.h"
#include "gate_view.h"
#include "host/frame_clock.h"
#include "host/redraw.h"
#include "host/safe_file.h"
#include "house_ads.h"
#include "image_library.h"
#include "key_focus.h"
#include "letterbox.h"
#include "mixer_audio.h"
#include "overlay_look.h"
#include "parents.h"
#include "parents/gate_layout.h"
#include "parents/parental_gate.h"
#include "picture_cache.h"
#include "pointer_input.h"
#include "replay/replay.h"
#include "replay/whole_game.h"
#include "room_view.h"
#include "session/session.h"
#include "shapes.h"
#include "stop_signal.h"
#include "svg_picture.h"
#include "tap/say_again.h"
#include "text_painter.h"

namespace tb::desktop {
namespace {

constexpr std::uint32_t kNoteMs = 2000;  // how long "Link copied" stays up
// How often the parents' progress asks what day it is.
constexpr std::uint32_t kDayCheckEveryMs = 2000;

template <class T, void (*Free)(T*)>
struct SdlDeleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;

std::string read_script(const std::string& path) {
    // Moved out, not copied: a long script is held once.
    host::FileBytes file =
        host::read_regular_file(path, replay::kMaxScriptBytes, host::EmptyFile::Allowed);
    if (!file.ok()) throw replay::ScriptError(path + ": " + file.problem);
    return std::move(file.bytes);
}

// The window's size in screen points: as asked, or the room's shape at most 85% of the screen.
std::pair<int, int> window_size(const Options& options, const Room& room) {
    if (options.window) return *options.window;
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 800};
    const double fit = std::min(usable.w * 0.85 / room.width, usable.h * 0.85 / room.height);
    return {std::max(320, static_cast<int>(room.width * fit)),
            std::max(200, static_cast<int>(room.height * fit))};
}

// Whoever the primary pointer went down on gets its moves and its release.
enum class PointerOwner : std::uint8_t { Nobody, Game, Gate, Ad, Corner };

class Desktop {
  public:
    Desktop(const Options& options, const Registry& registry, const Content& content,
            const Folders& folders, Renderer renderer, std::uint64_t seed, Log& log,
            std::chrono::steady_clock::time_point started, StartClock& start_clock,
            LoopClock& loop_clock);
    ~Desktop();
    int run();

  private:
    // The run: set up (the window, the services, the session), the loop until done, the report.
    int set_up();
    void set_up_services();
    int set_up_session();
    void loop();
    bool done() const;
    void present();
    void take_screenshots_due();
    int report();

    bool open_window();
    void set_icon();
    void handle(const SDL_Event& event);
    void route(const ScreenPointer& p);
    void game_key(SDL_Keycode key, bool shift);
    void render();
    bool note_up(std::uint32_t now) const { return !m_note.empty() && now < m_note_until; }
    bool picture_changed(std::uint32_t now);
    bool save_screenshot(const std::string& file);
    void draw_key_ring();
    Letterbox letterbox() const;
    // Output pixels per window pixel (2 on a HiDPI screen).
    double density() const;
    void update_orientation();

    const Options& m_options;
    const Registry& m_registry;
    const Content& m_content;
    Folders m_folders;
    Renderer m_renderer_kind;
    std::uint64_t m_seed;
    Log& m_log;
    std::chrono::steady_clock::time_point m_started;
    StartClock& m_start_clock;
    LoopClock& m_loop_clock;
    std::chrono::steady_clock::time_point m_first_frame;  // when frame 1 was due

    WindowPtr m_window;
    RendererPtr m_renderer;
    bool m_vsync = false;
    int m_out_w = 1, m_out_h = 1;

    std::unique_ptr<PictureCache> m_pictures;
    std::unique_ptr<RoomView> m_room_view;
    std::unique_ptr<TextPainter> m_text;
    std::unique_ptr<GateView> m_gate_view;
    std::unique_ptr<MixerAudio> m_audio;
    parents::ParentalGate m_gate;
    std::unique_ptr<DesktopSystem> m_system;
    std::unique_ptr<DesktopParents> m_parents;
#ifdef TB_HOUSE_ADS
    HouseAds m_ads{ads::LocalFill::HouseAds};
#else
    HouseAds m_ads{ads::LocalFill::Nothing};
#endif

    // Made only when a trace is asked for: a C++ stream's start-up touches half a MiB.
    std::unique_ptr<std::ofstream> m_trace_file;
    std::unique_ptr<replay::TraceRecorder> m_trace;
    std::unique_ptr<replay::InputSource> m_script;  // a script, or the autoplay
    std::unique_ptr<session::Session> m_session;
    Game* m_game = nullptr;  // the session's

    PrimaryPointer m_pointer;
    PointerOwner m_owner = PointerOwner::Nobody;
    KeyFocus m_key_focus;  // the keyboard on the game's own buttons
    std::size_t m_next_screenshot = 0;
    std::vector<DrawItem> m_items;  // the room's draw list of the frame being drawn
    std::vector<double> m_overlay;
    host::RedrawCheck m_redraw;
    std::string m_note;
    std::uint32_t m_note_until = 0;
    bool m_quit = false;
    int m_status = 0;
    // What the report tells (--verbose).
    bool m_presented = false;
    std::uint64_t m_presents = 0;
    std::size_t m_held_most = 0;  // pictures and voices held at once, at the most
};

Desktop::Desktop(const Options& options, const Registry& registry, const Content& content,
                 const Folders& folders, Renderer renderer, std::uint64_t seed, Log& log,
                 std::chrono::steady_clock::time_point started, StartClock& start_clock,
                 LoopClock& loop_clock)
    : m_options(options),
      m_registry(registry),
      m_content(content),
      m_folders(folders),
      m_renderer_kind(renderer),
      m_seed(seed),
      m_log(log),
      m_started(started),
      m_start_clock(start_clock),
      m_loop_clock(loop_clock),
      // The gate's numbers follow --seed when given (for tests), else they are new each start.
      m_gate(options.seed ? *options.seed : std::random_device{}()) {}

Desktop::~Desktop() {
    // The game goes before the services it calls, the textures before their renderer.
    m_game = nullptr;
    m_session.reset();
    m_parents.reset();
    m_audio.reset();
    m_gate_view.reset();
    m_text.reset();
    m_room_view.reset();
    m_pictures.reset();
    m_renderer.reset();
    m_window.reset();
}

bool Desktop::open_window() {
    const int start = m_options.room.empty() ? 0 : m_content.room_index(m_options.room);
    const auto [w, h] = window_size(m_options, m_content.rooms[start]);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window.reset(
        SDL_CreateWindow("Tindlebox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!m_window) {
        m_log.line(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window.get(), 160, 100);
    m_start_clock.mark("window");
    // The software renderer draws into the window's own surface; it waits on no display.
    if (m_renderer_kind == Renderer::Accelerated)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer) {
        m_log.line(std::string("cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer.get(), &info);
    // SDL's software renderer may say it waits for the display; it presents at once.
    m_vsync =
        m_renderer_kind == Renderer::Accelerated && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_start_clock.mark("renderer");
    if (m_options.verbose)
        m_log.line(std::string("drawing with ") + info.name +
                   (m_vsync ? ", in step with the display" : ""));
    return true;
}

// The window's icon, once the first frame is on screen: the window does without it until then.
void Desktop::set_icon() {
    const std::filesystem::path icon = m_folders.data / "pictures" / "icon.svg";
    const host::FileBytes read = host::read_regular_file(icon.string(), host::kMaxPictureBytes);
    if (!read.ok()) return;
    std::string why;
    if (SDL_Surface* s = rasterise_svg(read.bytes, 128, 128, why)) {
        SDL_SetWindowIcon(m_window.get(), s);
        SDL_FreeSurface(s);
    }
}

Letterbox Desktop::letterbox() const {
    const Room& room = m_game->room();
    return m_ads.room_box(room.width, room.height, m_out_w, m_out_h, density());
}

double Desktop::density() const {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(m_window.get(), &win_w, &win_h);
    return win_w > 0 ? static_cast<double>(m_out_w) / win_w : 1.0;
}

void Desktop::update_orientation() {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window.get(), &w, &h);
    m_system->set_orientation(h > w ? 1 : 0);
}

void Desktop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                const bool full = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
                SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                if (m_gate.is_up())
                    m_gate.close();
                else if (m_parents->corner().is_up())
                    m_parents->corner().close();
                else
                    SDL_SetWindowFullscreen(m_window.get(), 0);
            } else if (m_gate.is_up()) {
                gate_key(m_gate, e.key);
            } else if (m_parents->corner().is_up()) {
                m_parents->corner().key(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0,
                                        m_out_w, m_out_h);
            } else if (!m_ads.card_up()) {
                game_key(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            }
            return;
        case SDL_MOUSEWHEEL:
            // The parents' corner's Progress list scrolls under the wheel; the game has no use
            // for it.
            if (m_parents->corner().is_up() && !m_gate.is_up())
                m_parents->corner().wheel(
                    e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1),
                    m_out_w, m_out_h);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_orientation();
            // The window was uncovered, shown again or given another size: what it showed is
            // gone, and the next frame is drawn even if the game's picture is the same.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                m_redraw.force();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m_redraw.force();
            return;
        default:
            break;
    }
    int win_w = 1, win_h = 1;
    SDL_GetWindowSize(m_window.get(), &win_w, &win_h);
    const PointerScale scale{static_cast<double>(m_out_w) / std::max(1, win_w),
                             static_cast<double>(m_out_h) / std::max(1, win_h), m_out_w, m_out_h};
    if (auto p = m_pointer.translate(e, scale)) route(*p);
}

// The keyboard on the game: Tab and Shift-Tab round its buttons, Enter or Space presses one.
void Desktop::game_key(SDL_Keycode k, bool shift) {
    using Key = KeyFocus::Key;
    std::vector<PointerEvent> tap;
    if (k == SDLK_TAB)
        tap = m_key_focus.key(*m_game, shift ? Key::Previous : Key::Next);
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
        tap = m_key_focus.key(*m_game, Key::Choose);
    for (const PointerEvent& e : tap) m_session->pointer(e);
    m_redraw.force();
}

void Desktop::route(const ScreenPointer& p) {
    // A press goes to what is on top: the gate, the ad card, or the game; the moves and the
    // release follow the press. Moves with nothing pressed go to whatever is on top.
    PointerOwner to = m_owner;
    if (p.action == PointerAction::Press || m_owner == PointerOwner::Nobody)
        to = m_gate.is_up()                ? PointerOwner::Gate
             : m_parents->corner().is_up() ? PointerOwner::Corner
             : m_ads.card_up()             ? PointerOwner::Ad
                                           : PointerOwner::Game;
    if (p.action == PointerAction::Press) m_owner = to;
    if (p.action == PointerAction::Release) m_owner = PointerOwner::Nobody;

    if (to == PointerOwner::Gate) {
        // The primary pointer is the gate's one finger; a key counts when it goes down and up
        // on it.
        const int key =
            parents::gate_layout(m_out_w, m_out_h, parents::gate_shape(m_gate)).key_at(p.x, p.y);
        if (p.action == PointerAction::Press) m_gate.press(0, key);
        if (p.action == PointerAction::Release) m_gate.release(0, key);
        return;
    }
    if (to == PointerOwner::Corner) {
        m_parents->corner().pointer(p.action, p.x, p.y, m_out_w, m_out_h);
        return;
    }
    if (to == PointerOwner::Ad) {
        m_ads.pointer(p.action, p.x, p.y, m_out_w, m_out_h, density());
        return;
    }
    if (p.action == PointerAction::Press) {
        m_key_focus.pointer_used();
        m_redraw.force();
    }
    const auto [rx, ry] = letterbox().to_room(p.x, p.y);
    m_session->pointer({p.action, rx, ry});
}

// Whether this frame looks other than the last one drawn: the room's draw list, or what is
// drawn over it.
bool Desktop::picture_changed(std::uint32_t now) {
    m_game->draw_list(m_items);
    overlay_look(OverlayState{m_out_w, m_out_h, &m_gate, now, m_ads.banner_showing(),
                              static_cast<int>(m_ads.banner_edge()), m_ads.card_up(), note_up(now),
                              m_parents->corner().is_up()},
                 m_overlay);
    // The keyboard's ring, where it is.
    if (const auto ring = m_key_focus.ring(*m_game))
        m_overlay.insert(m_overlay.end(), {ring->left, ring->top, ring->right, ring->bottom});
    return m_redraw.must_draw(m_game->room_index(), m_items, m_overlay);
}

void Desktop::render() {
    SDL_Renderer* r = m_renderer.get();
    const std::uint32_t now = SDL_GetTicks();
    // The pictures first: a new one's raster is gone before the window's picture is written.
    m_room_view->prepare(*m_game, m_items, letterbox(), now);
    SDL_SetRenderDrawColor(r, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    SDL_RenderClear(r);
    m_room_view->paint();
    draw_key_ring();
    m_ads.draw(r, *m_text, m_out_w, m_out_h, density());
    m_parents->corner().draw(r, *m_text, m_out_w, m_out_h);
    m_gate_view->draw(m_gate, parents::gate_layout(m_out_w, m_out_h, parents::gate_shape(m_gate)));
    if (note_up(now)) m_gate_view->draw_note(m_note, m_out_w, m_out_h);
}

// The keyboard's focus on a button of the room: a ring in ink, a little apart from it.
void Desktop::draw_key_ring() {
    const auto box = m_key_focus.ring(*m_game);
    if (!box) return;
    const Letterbox b = letterbox();
    const auto [x0, y0] = b.to_pixels(box->left, box->top);
    const auto [x1, y1] = b.to_pixels(box->right, box->bottom);
    const double gap = std::max(2.0, b.scale * 8), line = std::max(2.0, b.scale * 6);
    const Rect outer{x0 - gap - line, y0 - gap - line, x1 - x0 + 2 * (gap + line),
                     y1 - y0 + 2 * (gap + line)};
    SDL_Renderer* r = m_renderer.get();
    fill_rect(r, Rect{outer.x, outer.y, outer.width, line}, kInk);
    fill_rect(r, Rect{outer.x, outer.y + outer.height - line, outer.width, line}, kInk);
    fill_rect(r, Rect{outer.x, outer.y, line, outer.height}, kInk);
    fill_rect(r, Rect{outer.x + outer.width - line, outer.y, line, outer.height}, kInk);
}

bool Desktop::save_screenshot(const std::string& file) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, m_out_w, m_out_h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                   s->pitch) == 0;
    std::string why = ok ? "" : SDL_GetError();
    if (ok) ok = image_library().save_png(s, file, why);
    if (!ok) m_log.line(file + ": the screenshot cannot be saved (" + why + ")");
    SDL_FreeSurface(s);
    return ok;
}

int Desktop::run() {
    if (const int failed = set_up()) return failed;
    loop();
    return report();
}

// The window, the services the game calls, then the session with its game in the start room.
// Returns 0, or the exit status when a part cannot be set up.
int Desktop::set_up() {
    if (!open_window()) return 1;
    SDL_GetRendererOutputSize(m_renderer.get(), &m_out_w, &m_out_h);
    set_up_services();
    return set_up_session();
}

void Desktop::set_up_services() {
    // Played at the room's speed, a frame waits for a picture being drawn a moment at the most.
    // A session's screenshots show every picture, and a session played as fast as it goes has
    // no frame's time to keep: then each picture is waited for.
    PictureMaking making;
    making.waiting = m_options.screenshots.empty() && m_options.pace == Pace::RoomSpeed
                         ? Waiting::AFrameAtMost
                         : Waiting::UntilMade;
    m_pictures = std::make_unique<PictureCache>(
        m_renderer.get(), m_folders.content, m_log, PictureCache::kKeepBytes,
        PictureCache::Drawing::AsTheRendererSuits, std::move(making));
    m_room_view = std::make_unique<RoomView>(m_renderer.get(), *m_pictures, m_log);
    m_text = std::make_unique<TextPainter>(m_renderer.get(), kFontFile, m_log);
    m_gate_view = std::make_unique<GateView>(m_renderer.get(), *m_text);
    m_start_clock.mark("text");
    m_audio = std::make_unique<MixerAudio>(m_registry, m_content, m_folders.content,
                                           m_folders.sounds, m_log);
    m_start_clock.mark("sound");
    m_system = std::make_unique<DesktopSystem>(
        m_gate, m_log,
        m_options.verbose ? DesktopSystem::DebugLog::Written : DesktopSystem::DebugLog::Quiet);
    m_system->set_gate_available([this] { return m_text->has_font(); });
    m_parents = std::make_unique<DesktopParents>(m_registry, m_content, m_ads.sdk(), *m_audio,
                                                 m_gate, m_log);
    m_system->on_parents_corner([this] { m_parents->corner().open(); });
    update_orientation();
    m_start_clock.mark("parents");
}

int Desktop::set_up_session() {
    // The replay driver's recorder: it writes the trace when asked for one, and holds what a
    // script sets (the orientation and the scripted SDK answers).
    if (m_options.trace.empty()) {
        m_trace = std::make_unique<replay::TraceRecorder>(m_registry);
    } else {
        m_trace_file = std::make_unique<std::ofstream>(m_options.trace, std::ios::binary);
        if (!*m_trace_file) {
            m_log.line(m_options.trace + ": the trace cannot be written");
            return 2;
        }
        // Line by line, so that whoever watches the file sees each event as it happens.
        m_trace_file->setf(std::ios::unitbuf);
        m_trace = std::make_unique<replay::TraceRecorder>(m_registry, *m_trace_file);
    }
    if (!m_options.script.empty()) {
        m_script = std::make_unique<replay::ScriptInput>(
            replay::ScriptInput::from_text(read_script(m_options.script), m_options.script));
    } else if (m_options.autoplay) {
        m_script = std::make_unique<replay::WholeGame>();
    }
    // Every call goes to the desktop's own services and to the recorder; with a script, the
    // orientation is the script's, as in the replay driver.
    m_session = std::make_unique<session::Session>(session::SessionParts{
        .registry = m_registry,
        .content = m_content,
        .services = Platform{*m_audio, *m_system, m_parents->ads()},
        .trace = Platform{*m_trace, *m_trace, *m_trace},
        .orientation =
            m_script ? session::OrientationFrom::Trace : session::OrientationFrom::Services,
        .watchers = {m_options.trace.empty() ? nullptr : m_trace.get(), &m_parents->watcher()},
        .local_ads = &m_ads.sdk(),
        .gate = &m_gate,
        // Whatever covers the game keeps it quiet; the frame runs as ever.
        .cover = [this](bool covered) { m_audio->set_covered(covered); },
        .input =
            [this](Game& game, std::uint64_t frame) {
                if (m_script) m_script->before_frame(game, *m_trace, frame);
            },
    });
    m_game = &m_session->new_game(m_seed);
    m_trace->attach(*m_game);
    // The say-again wait the parents chose, from now and whenever they change it; a scripted
    // run keeps the game's own, so that it plays as the replay driver plays it.
    if (!m_script) {
        m_parents->data().on_say_again = [this](int seconds) {
            tap::set_say_again_delay(*m_game, seconds * parents::kRoomSpeedForSettings);
        };
        m_parents->data().on_say_again(m_parents->data().settings().say_again_seconds);
    }
    m_game->start(m_options.room.empty() ? 0 : m_content.room_index(m_options.room));
    m_start_clock.mark("game");
    return 0;
}

bool Desktop::done() const {
    return m_quit || stop_signalled() || m_game->ended() ||
           (m_options.frames && m_game->frame() >= *m_options.frames);
}

void Desktop::take_screenshots_due() {
    while (m_next_screenshot < m_options.screenshots.size() &&
           m_options.screenshots[m_next_screenshot].frame <= m_game->frame()) {
        const Screenshot& shot = m_options.screenshots[m_next_screenshot++];
        if (shot.frame != m_game->frame()) continue;  // the game ended before it
        m_game->draw_list(m_items);
        render();
        // Drawn but not shown: the next frame is drawn and shown whatever it looks like.
        m_redraw.force();
        if (!save_screenshot(shot.file)) m_status = 1;
    }
}

// Until done: the window's events, the game frames due by the frame clock (each a session
// step), what the gate let through, the frame shown when it looks new, the day asked now and
// then, and a sleep until the next frame is due.
void Desktop::loop() {
    take_screenshots_due();

    host::FrameClock clock;
    m_first_frame = std::chrono::steady_clock::now();
    double last = m_loop_clock.now_seconds();
    std::uint32_t last_day_check = SDL_GetTicks();
    while (!done()) {
        const double loop_start = m_loop_clock.now_seconds();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        SDL_GetRendererOutputSize(m_renderer.get(), &m_out_w, &m_out_h);

        const double now = m_loop_clock.now_seconds();
        const double elapsed = now - last;
        last = now;
        const int due =
            m_options.pace == Pace::Unpaced ? 1 : clock.frames_due(elapsed, m_game->room_speed());
        for (int i = 0; i < due && !done(); ++i) {
            m_session->step();
            // The release of a tap a key made comes in the frame after its press.
            if (auto release = m_key_focus.release()) m_session->pointer(*release);
            take_screenshots_due();
        }

        m_parents->poll();
        if (auto passed = m_gate.take_passed()) {
            m_note = m_system->carry_out(*passed);
            m_note_until = SDL_GetTicks() + kNoteMs;
        }

        const bool hidden =
            (SDL_GetWindowFlags(m_window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        // A picture made since the last frame shows in this one.
        if (m_pictures->take_made()) m_redraw.force();
        // A frame that looks like the last one shown is not drawn again: the window keeps it.
        if (!hidden && picture_changed(SDL_GetTicks())) present();
        // The parents' corner dates what is played by the day it is, asked every few seconds.
        if (SDL_GetTicks() - last_day_check >= kDayCheckEveryMs) {
            last_day_check = SDL_GetTicks();
            m_parents->update_day();
        }
        // Without a display to wait on (or when presenting did not wait), sleep until the next
        // game frame is due.
        const double spent = m_loop_clock.now_seconds() - loop_start;
        if (m_options.pace == Pace::RoomSpeed && (hidden || !m_vsync || spent < 0.002)) {
            const double wait = clock.until_next(m_game->room_speed()) - spent;
            if (wait > 0.001) m_loop_clock.sleep_ms(static_cast<std::uint32_t>(wait * 1000));
        }
    }
}

// Draws the frame and shows it; the first one shown ends the start.
void Desktop::present() {
    render();
    if (!m_presented) m_start_clock.mark("first frame drawn");
    if (m_options.pace == Pace::Unpaced) {
        // Nothing waits on a display here: reading a pixel back waits until the frame is drawn,
        // so that a driver that draws behind the program (Mesa's llvmpipe) does not pile up
        // frames, and their memory, faster than it draws them.
        const SDL_Rect one{0, 0, 1, 1};
        std::uint32_t pixel = 0;
        SDL_RenderReadPixels(m_renderer.get(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    SDL_RenderPresent(m_renderer.get());
    ++m_presents;
    if (m_options.verbose)
        m_held_most = std::max(m_held_most, m_pictures->texture_bytes() + m_audio->held_bytes());
    // Pictures not drawn for a while are let go, and those beyond the cache's bound at once;
    // while nothing is drawn, the pictures of the frame on screen are all it holds.
    m_pictures->trim(SDL_GetTicks());
    if (m_presented) return;
    m_presented = true;
    m_start_clock.mark("shown");
    if (m_options.verbose) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - m_started)
                            .count();
        m_log.line("first frame on screen " + std::to_string(ms) + " ms after the start");
        m_log.line("start: " + m_start_clock.told());
    }
    set_icon();
}

// The trace made whole, and with --verbose what the run did. Returns the exit status.
int Desktop::report() {
    if (m_trace_file && !m_trace_file->flush()) {
        m_log.line(m_options.trace + ": the trace cannot be written");
        m_status = 1;
    }
    if (m_options.verbose)
        m_log.line(std::to_string(m_game->frame()) + " frames in " +
                   std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                                m_first_frame)
                                      .count()) +
                   " s, " + std::to_string(m_presents) + " drawn and shown; " +
                   std::to_string(m_pictures->rasterisations()) + " pictures rasterised, " +
                   std::to_string(m_pictures->texture_count()) + " held (" +
                   std::to_string(m_pictures->texture_bytes() / 1024) + " KiB); " +
                   std::to_string(m_audio->decodings()) + " voices decoded, " +
                   std::to_string(m_audio->held_count()) + " held (" +
                   std::to_string(m_audio->held_bytes() / 1024) + " KiB); at most " +
                   std::to_string(m_held_most / 1024) + " KiB of pictures and voices held at once");
    return m_status;
}

// The machine's time: SDL's high-resolution counter, and SDL's sleep.
class SdlLoopClock final : public LoopClock {
  public:
    double now_seconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void sleep_ms(std::uint32_t ms) override { SDL_Delay(ms); }
};

}  // namespace

int run_desktop(const Options& options, const Registry& registry, const Content& content,
                const Folders& folders, Renderer renderer, std::uint64_t seed, Log& log,
                std::chrono::steady_clock::time_point started, StartClock* start_clock,
                LoopClock* loop_clock) {
    StartClock own(started);
    SdlLoopClock machine;
    Desktop desktop(options, registry, content, folders, renderer, seed, log, started,
                    start_clock ? *start_clock : own, loop_clock ? *loop_clock : machine);
    return desktop.run();
}

}  // namespace tb::desktop

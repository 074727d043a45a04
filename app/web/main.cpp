// The web game: the game core built to WebAssembly, with the glue to the page. The page
// (tindlebox-web.js) fetches the files, hands the content text to tb_load, draws what each frame
// packs, plays the sounds, feeds in the pointer and shows the parental gate; this side runs the
// frame loop off requestAnimationFrame, fits the room to the canvas, holds the parental gate's
// logic (the same as the desktop's) and carries out the game's calls to its platform.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/local_sdk.h"
#include "content/load.h"
#include "host/channel_plan.h"
#include "host/frame_clock.h"
#include "host/redraw.h"
#include "host/rest_pace.h"
#include "opening_sounds.h"
#include "parents.h"
#include "parents/parental_gate.h"
#include "parents/sound_kinds.h"
#include "runtime/game.h"
#include "scene.h"
#include "session/session.h"
#include "tap/say_again.h"
#include "title_files.h"

// --- Calls into the page: Module.page is the object tindlebox-web.js gives the module.
// clang-format off
EM_JS(void, page_draw, (const double* items, int numbers, double x, double y, double scale,
                        double width, double height, int background, int colour, int whole), {
    Module.page.draw(HEAPF64.subarray(items >> 3, (items >> 3) + numbers), x, y, scale, width,
                     height, background, colour, whole !== 0);
});
EM_JS(int, page_sounds_playing, (), { return Module.page.soundsPlaying(); });
EM_JS(int, page_play_sound, (int channel, int sound), {
    return Module.page.playSound(channel, sound) ? 1 : 0;
});
EM_JS(void, page_stop_sound, (int channel), { Module.page.stopSound(channel); });
EM_JS(void, page_gate_changed, (), { Module.page.gateChanged(); });
EM_JS(void, page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });
EM_JS(void, page_visible, (int visible), { Module.page.visible(visible !== 0); });
EM_JS(void, page_room, (int room), { Module.page.roomEntered(room); });
EM_JS(void, page_house_ads, (int banner, double bx, double by, double bw, double bh, int card,
                             double cx, double cy, double cw, double ch, double kx, double ky,
                             double kw, double kh), {
    Module.page.houseAds(banner !== 0, Array.of(bx, by, bw, bh), card !== 0,
                         Array.of(cx, cy, cw, ch), Array.of(kx, ky, kw, kh));
});
// clang-format on

namespace tb::web {
namespace {

constexpr const char* kCanvas = "#game";
constexpr double kMaxCanvasSide = 4096;  // device pixels: beyond it the page is drawn softer

// Sounds: the page holds kChannels channels and says, as one bit each, which still play.
class WebAudio final : public Audio {
  public:
    static constexpr int kChannels = 16;

    void play(SoundId sound, int priority) override {
        const auto playing = channels_playing();
        const int channel = m_channels.choose(priority, playing);
        if (channel == host::ChannelPlan::kNoChannel) return;
        if (page_play_sound(channel, sound)) m_channels.started(channel, sound, priority);
    }
    void stop(SoundId sound) override {
        for (int channel : m_channels.playing(sound, channels_playing())) page_stop_sound(channel);
    }

  private:
    static std::array<bool, kChannels> channels_playing() {
        const auto bits = static_cast<std::uint32_t>(page_sounds_playing());
        std::array<bool, kChannels> playing{};
        for (int c = 0; c < kChannels; ++c) playing[c] = (bits >> c) & 1u;
        return playing;
    }

    host::ChannelPlan m_channels{kChannels};
};

// The store page and the share link go to the parental gate first, which the page shows; the
// game does not wait for it and learns nothing of what became of them.
class WebSystem final : public System {
  public:
    explicit WebSystem(parents::ParentalGate& gate) : m_gate(gate) {}

    void open_url(std::string_view url) override {
        ask({parents::LeaveAction::OpenUrl, std::string(url)});
    }
    void share(std::string_view text) override {
        ask({parents::LeaveAction::Share, std::string(text)});
    }
    void open_parents_corner() override { ask({parents::LeaveAction::ParentsCorner, {}}); }
    void ask(parents::LeaveRequest request) {
        if (m_gate.open(std::move(request))) page_gate_changed();
    }
    double orientation() override { return m_orientation; }
    void log(std::string_view line) override { page_log(std::string(line).c_str()); }

    // 0 while the page is at least as wide as it is tall, 1 while it is taller.
    void set_orientation(double orientation) { m_orientation = orientation; }

  private:
    parents::ParentalGate& m_gate;
    double m_orientation = 0;
};

class WebGame {
  public:
    WebGame(const Registry& registry, Content content, ads::LocalFill fill)
        : m_registry(registry),
          m_content(std::move(content)),
          m_scene(m_content),
          m_ads(ads::LocalSdkOptions{.fill = fill}),
          m_parents(registry, m_content, m_ads),
          m_session(session::SessionParts{
              .registry = m_registry,
              .content = m_content,
              .services = Platform{m_audio, m_system, m_parents.ads()},
              .watchers = {&m_parents.watcher()},
              .local_ads = &m_ads,
              .gate = &m_gate,
          }) {
        m_parents.data().on_say_again = [this](int seconds) {
            if (m_game) tap::set_say_again_delay(*m_game, seconds * parents::kRoomSpeedForSettings);
        };
        // The gate's lock is kept with the settings: a reload does not open a locked gate, and
        // a lock another tab kept shuts this one too.
        if (const auto& kept = m_parents.data().gate())
            m_gate.restore(parents::gate_at(*kept, clock_seconds()));
        m_gate.changed = [this] {
            m_parents.data().keep_gate(parents::gate_kept_at(m_gate.kept(), clock_seconds()));
        };
        m_parents.data().on_gate = [this](const parents::GateKept& kept) {
            m_gate.restore(parents::gate_at(kept, clock_seconds()));
            page_gate_changed();
        };
    }

    const Scene& scene() const { return m_scene; }
    parents::ParentalGate& gate() { return m_gate; }
    void ask_gate(parents::LeaveRequest request) { m_system.ask(std::move(request)); }
    WebParents& parents() { return m_parents; }
    const Content& content() const { return m_content; }

    void start() {
        fit_canvas();
        new_game();
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebGame::on_visibility);
        run_loop();
    }

    // While paused (a phone held upright) no frame runs and nothing is drawn; on its return the
    // game goes on from where it was, drawn afresh.
    void pause(bool paused) {
        m_paused = paused;
        if (paused) return;
        m_last_ms = -1;
        m_steps.reset();
        m_redraw.force();
        m_pace.wake();
        run_loop();
    }

    // The page has something new to show that the draw list does not tell (a picture came in).
    void redraw() {
        catch_up();
        m_redraw.force();
        wake();
    }

    // A pointer event at CSS pixels (x, y) of the canvas, for the next game frame.
    void pointer(PointerAction action, double x, double y) {
        catch_up();
        const double rx = m_box.room_x(x * m_pixel_ratio), ry = m_box.room_y(y * m_pixel_ratio);
        // A move that takes the place of the one waiting has already woken the game.
        if (m_session.pointer({action, rx, ry})) wake();
    }

    // The close control of the house ads' interstitial card.
    void close_interstitial() { m_ads.close_interstitial(); }
    bool interstitial_showing() const { return m_ads.interstitial_showing(); }

    std::string describe() const {
        if (!m_game) return "{}";
        // Read through a view, as the game's other JSON is, so that one parser serves them all.
        const std::string described = web::describe(*m_game);
        auto d = nlohmann::json::parse(std::string_view(described));
        d["letterbox"] = {{"x", m_box.x / m_pixel_ratio},
                          {"y", m_box.y / m_pixel_ratio},
                          {"scale", m_box.scale / m_pixel_ratio}};
        d["canvas"] = {m_canvas_width, m_canvas_height};
        d["orientation"] = m_orientation;
        d["entered"] = m_room_entered;  // the frame in which the room was entered
        d["drawn"] = m_redraw.drawn();  // frames drawn since the start
        d["paused"] = m_paused;
        d["resting"] = m_pace.resting();
        return d.dump();
    }

  private:
    static EM_BOOL on_animation_frame(double now_ms, void* self) {
        auto* game = static_cast<WebGame*>(self);
        if (game->m_paused) {
            game->m_looping = false;
            return EM_FALSE;
        }
        game->animation_frame(now_ms);
        if (!game->m_pace.resting()) return EM_TRUE;
        game->m_looping = false;
        game->rest();
        return EM_FALSE;
    }

    // Every refresh of the display runs the game's due frames and draws.
    void run_loop() {
        if (m_looping || m_paused || m_hidden) return;
        if (m_rest_timer != 0) emscripten_clear_timeout(m_rest_timer);
        m_rest_timer = 0;
        m_looping = true;
        emscripten_request_animation_frame_loop(&WebGame::on_animation_frame, this);
    }

    // At rest no refresh is asked for: a timer runs the due frames a few at a time, and the
    // first one that draws asks for refreshes again.
    void rest() {
        m_rest_timer = emscripten_set_timeout(&WebGame::on_rest_wake,
                                              host::RestPace::wake_ms(m_game->room_speed()), this);
    }
    static void on_rest_wake(void* self) {
        auto* game = static_cast<WebGame*>(self);
        game->m_rest_timer = 0;
        if (game->m_paused || game->m_looping || game->m_hidden) return;
        game->animation_frame(emscripten_get_now());
        if (game->m_pace.resting()) {
            game->rest();
        } else {
            game->run_loop();
        }
    }
    void wake() {
        m_pace.wake();
        run_loop();
    }
    // What is asked of a game at rest comes after the frames whose time has passed.
    void catch_up() {
        if (m_pace.resting() && !m_looping && !m_paused && !m_hidden && m_game)
            run_frames_until(emscripten_get_now());
    }
    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* game = static_cast<WebGame*>(self);
        page_visible(e->hidden ? 0 : 1);
        game->m_hidden = e->hidden != 0;
        // No refreshes come while the page is hidden: on its return the game goes on from where
        // it was.
        game->m_last_ms = -1;
        game->m_steps.reset();
        if (!game->m_hidden) game->wake();
        return EM_FALSE;
    }

    void new_game() {
        m_game = &m_session.new_game(std::random_device{}());
        // The say-again wait the parents chose (the corner changes it on the running game).
        tap::set_say_again_delay(*m_game, m_parents.data().settings().say_again_frames());
        m_game->start();
        m_room = -1;
        note_room();
    }

    void note_room() {
        if (m_game->room_index() == m_room) return;
        m_room = m_game->room_index();
        m_room_entered = m_game->frame();
        m_parents.update_day();
        page_room(m_room);
    }

    void animation_frame(double now_ms) {
        fit_canvas();
        run_frames_until(now_ms);
        m_pace.after(draw());
        show_house_ads();
    }

    // The placeholders of the local ad SDK, when it fills: the page shows them over the game
    // where house_ad_layout puts them in its CSS pixels.
    void show_house_ads() {
        const AdsShown now{m_ads.banner_showing(), m_ads.banner_edge(),
                           m_ads.interstitial_showing(), m_css_width, m_css_height};
        if (now == m_ads_shown) return;
        m_ads_shown = now;
        const auto l = ads::house_ad_layout(m_css_width, m_css_height, now.edge);
        page_house_ads(now.banner, l.banner.x, l.banner.y, l.banner.width, l.banner.height,
                       now.card, l.card.x, l.card.y, l.card.width, l.card.height, l.close.x,
                       l.close.y, l.close.width, l.close.height);
    }

    // Runs the game frames due by now. After a rest, the time since the last wake (several
    // frames) is run a few frames at a time, so that the frame clock's catch-up bound, meant for
    // a slow refresh, loses none of them; a wake later than two wakes' time (the page was in
    // the background) lets the rest of the time go.
    void run_frames_until(double now_ms) {
        double elapsed = m_last_ms < 0 ? 0 : (now_ms - m_last_ms) / 1000;
        m_last_ms = now_ms;
        const int speed = std::max(1, m_game->room_speed());
        if (m_pace.resting()) {
            elapsed = std::min(elapsed, 2 * host::RestPace::wake_ms(speed) / 1000);
            const double part = (host::FrameClock::kMaxFramesPerDraw - 1.0) / speed;
            for (; elapsed > part; elapsed -= part)
                for (int i = m_steps.frames_due(part, speed); i > 0; --i) run_game_frame();
        }
        for (int i = m_steps.frames_due(elapsed, speed); i > 0; --i) run_game_frame();
    }

    // The page asks as it plays whether something covers the game (tb_interstitial_showing and
    // its gate), so the session tells no cover.
    void run_game_frame() {
        m_session.step();
        // A page cannot close itself: when the game ends it starts again at the title.
        if (m_game->ended()) new_game();
        note_room();
    }

    // The canvas takes the page's size in device pixels, so that pictures are sharp at any
    // pixel density, and follows resizes and rotations.
    void fit_canvas() {
        double css_w = 0, css_h = 0;
        emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
        css_w = std::max(1.0, css_w);
        css_h = std::max(1.0, css_h);
        m_css_width = css_w;
        m_css_height = css_h;
        double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
        ratio = std::min(ratio, kMaxCanvasSide / std::max(css_w, css_h));
        const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
        if (w != m_canvas_width || h != m_canvas_height) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            m_canvas_width = w;
            m_canvas_height = h;
        }
        m_pixel_ratio = w / css_w;
        m_orientation = css_h > css_w ? 1 : 0;
        m_system.set_orientation(m_orientation);
        if (m_game) {
            const Room& room = m_game->room();
            m_box = Letterbox::fit(room.width, room.height, w, h);
        }
    }

    // A frame that shows what the last one showed is not drawn again: true when it was drawn.
    // One that differs from it only in its draw list may be drawn again only where it differs
    // (the page works out where); any other is drawn whole.
    bool draw() {
        m_game->draw_list(m_list);
        // Where the room sits on the canvas and the canvas's size: the letterbox and its bars.
        const std::array<double, 5> overlay{m_box.x, m_box.y, m_box.scale,
                                            static_cast<double>(m_canvas_width),
                                            static_cast<double>(m_canvas_height)};
        if (!m_redraw.must_draw(m_game->room_index(), m_list, overlay)) return false;
        m_scene.pack(m_list, m_items);
        const Room& room = m_game->room();
        const Background& bg = m_scene.background(m_game->room_index());
        page_draw(m_items.data(), static_cast<int>(m_items.size()), m_box.x, m_box.y, m_box.scale,
                  room.width, room.height, bg.picture, static_cast<int>(bg.colour),
                  m_redraw.whole() ? 1 : 0);
        return true;
    }

    const Registry& m_registry;
    Content m_content;
    Scene m_scene;
    WebAudio m_audio;
    parents::ParentalGate m_gate{std::random_device{}()};
    WebSystem m_system{m_gate};
    ads::LocalAdSdk m_ads;
    WebParents m_parents;
    session::Session m_session;
    Game* m_game = nullptr;  // the session's
    host::FrameClock m_steps{0.002};
    double m_last_ms = -1;
    std::vector<DrawItem> m_list;
    std::vector<double> m_items;
    host::RedrawCheck m_redraw;
    host::RestPace m_pace;
    long m_rest_timer = 0;
    bool m_hidden = false;
    bool m_paused = false;
    bool m_looping = false;
    int m_canvas_width = 0, m_canvas_height = 0;
    double m_pixel_ratio = 1;
    double m_orientation = 0;
    double m_css_width = 1, m_css_height = 1;
    Letterbox m_box;
    struct AdsShown {
        bool banner = false;
        ads::BannerEdge edge = ads::BannerEdge::Bottom;
        bool card = false;
        double width = 0, height = 0;
        bool operator==(const AdsShown&) const = default;
    };
    AdsShown m_ads_shown;
    int m_room = -1;
    std::uint64_t m_room_entered = 0;
};

std::unique_ptr<WebGame> g_game;
std::string g_text;  // the text the last call handed back to the page

}  // namespace
}  // namespace tb::web

using tb::web::g_game;
using tb::web::g_text;

extern "C" {

// Parses the content text. With house_ads 1 the local ad SDK fills every request with a
// placeholder, else every load fails. Returns 1, or 0 with the reason in tb_text().
EMSCRIPTEN_KEEPALIVE int tb_load(const char* text, int house_ads) {
    try {
        const tb::Registry& registry = tb::game_registry();
        g_game = std::make_unique<tb::web::WebGame>(
            registry,
            tb::parse_content(text, "content/game.json", registry, tb::game_room_checks()),
            house_ads ? tb::ads::LocalFill::HouseAds : tb::ads::LocalFill::Nothing);
        g_text.clear();
        return 1;
    } catch (const std::exception& e) {
        g_text = e.what();
        return 0;
    }
}

// The text the last tb_load, tb_assets or tb_describe handed back.
EMSCRIPTEN_KEEPALIVE const char* tb_text() {
    return g_text.c_str();
}

// What the page loads, as JSON: the picture files with how many of them the start room needs
// (they come first), the pictures of each room and of the things the game creates, the
// recording of each sound by its number, and the sounds made ready before the title shows.
EMSCRIPTEN_KEEPALIVE const char* tb_assets() {
    if (!g_game) return "";
    const tb::web::Scene& scene = g_game->scene();
    const tb::Content& content = g_game->content();
    const tb::Registry& registry = tb::game_registry();
    nlohmann::json sounds = nlohmann::json::array();
    for (std::size_t id = 0; id < registry.sounds().size(); ++id) {
        const std::string name(registry.sounds().name(static_cast<tb::SoundId>(id)));
        auto it = content.sound_files.find(name);
        sounds.push_back({{"name", name},
                          {"file", it == content.sound_files.end() ? "" : it->second},
                          {"effect", tb::parents::is_effect(name)}});
    }
    nlohmann::json rooms = nlohmann::json::array();
    for (std::size_t r = 0; r < content.rooms.size(); ++r)
        rooms.push_back(scene.room_pictures(static_cast<int>(r)));
    g_text =
        nlohmann::json{
            {"pictures", scene.pictures()}, {"first", scene.first_pictures()},
            {"rooms", std::move(rooms)},    {"created", scene.created_pictures()},
            {"sounds", std::move(sounds)},  {"early", tb::web::early_sounds(registry, content)}}
            .dump();
    return g_text.c_str();
}

// Starts the game at its first room and the frame loop.
EMSCRIPTEN_KEEPALIVE void tb_start() {
    if (g_game) g_game->start();
}

// The primary pointer at CSS pixels of the canvas: action 0 move, 1 press, 2 release.
EMSCRIPTEN_KEEPALIVE void tb_pointer(int action, double x, double y) {
    if (!g_game) return;
    const auto a = action == 1   ? tb::PointerAction::Press
                   : action == 2 ? tb::PointerAction::Release
                                 : tb::PointerAction::Move;
    g_game->pointer(a, x, y);
}

// 1 pauses the game (no frames run, nothing is drawn), 0 lets it go on.
EMSCRIPTEN_KEEPALIVE void tb_pause(int paused) {
    if (g_game) g_game->pause(paused != 0);
}

// The next frame is drawn even if the game shows what it showed before.
EMSCRIPTEN_KEEPALIVE void tb_redraw() {
    if (g_game) g_game->redraw();
}

// The sounds a room plays by itself when it opens, as a JSON array of sound numbers.
EMSCRIPTEN_KEEPALIVE const char* tb_opening_sounds(int room) {
    if (!g_game) return "[]";
    g_text = nlohmann::json(tb::web::opening_sounds(tb::game_registry(), g_game->content(), room))
                 .dump();
    return g_text.c_str();
}

// The close control of the house ads' interstitial card was tapped.
EMSCRIPTEN_KEEPALIVE void tb_close_interstitial() {
    if (g_game) g_game->close_interstitial();
}

// Whether the interstitial card covers the game now, for the page's sounds: it asks as it
// plays, so that a sound of the frame in which the card goes is heard.
EMSCRIPTEN_KEEPALIVE int tb_interstitial_showing() {
    return g_game && g_game->interstitial_showing() ? 1 : 0;
}

// --- The parental gate: the page draws it in the page itself (for screen readers and the
// keyboard) and hands on what fingers and keys do to it; `now` is the page's performance.now().

// What the gate shows, as JSON, and the request a grown-up let through ("passed"), once: the
// page carries it out at once, inside the tap, so that the browser lets a window open.
EMSCRIPTEN_KEEPALIVE const char* tb_gate_state() {
    if (!g_game) return "{}";
    tb::parents::ParentalGate& gate = g_game->gate();
    static constexpr const char* kStages[] = {"closed", "first", "second", "locked"};
    nlohmann::json keys = nlohmann::json::array();
    for (int k = 0; k < tb::parents::ParentalGate::kKeys; ++k) keys.push_back(gate.digit_at(k));
    nlohmann::json state{{"up", gate.is_up()},
                         {"stage", kStages[static_cast<int>(gate.stage())]},
                         {"title", gate.title()},
                         {"prompt", gate.prompt()},
                         {"typed", gate.typed()},
                         {"keys", std::move(keys)},
                         {"pressed", gate.pressed_key()},
                         {"wrong", gate.wrong()},
                         {"lockouts", gate.lockouts()},
                         {"locked", gate.locked_seconds()}};
    if (auto passed = gate.take_passed())
        state["passed"] = {{"action", static_cast<int>(passed->action)}, {"text", passed->text}};
    g_text = state.dump();
    return g_text.c_str();
}

// A finger or the mouse goes down, comes up or is taken away: on a keypad place 0 to 9, the
// close control (10), or elsewhere on the gate (-1).
EMSCRIPTEN_KEEPALIVE void tb_gate_press(int pointer, int key) {
    if (g_game) g_game->gate().press(pointer, key);
}
EMSCRIPTEN_KEEPALIVE void tb_gate_release(int pointer, int key) {
    if (g_game) g_game->gate().release(pointer, key);
}
EMSCRIPTEN_KEEPALIVE void tb_gate_cancel(int pointer) {
    if (g_game) g_game->gate().cancel(pointer);
}
// A key of the gate chosen with the keyboard (Enter or Space on it), or a digit typed.
EMSCRIPTEN_KEEPALIVE void tb_gate_key(int key) {
    if (!g_game) return;
    tb::parents::ParentalGate& gate = g_game->gate();
    if (key == tb::parents::ParentalGate::kClose)
        gate.close();
    else if (key >= 0 && key < tb::parents::ParentalGate::kKeys)
        gate.type_digit(gate.digit_at(key));
}
EMSCRIPTEN_KEEPALIVE void tb_gate_digit(int digit) {
    if (g_game) g_game->gate().type_digit(digit);
}
// Gate, then do this: the page asks for the gate itself (the parents' corner); action as in
// LeaveAction (0 the store page, 1 the share link, 2 the parents' corner).
EMSCRIPTEN_KEEPALIVE void tb_gate_open(int action, const char* text) {
    if (!g_game || action < 0 || action > 2) return;
    g_game->ask_gate({static_cast<tb::parents::LeaveAction>(action), text ? text : ""});
}
EMSCRIPTEN_KEEPALIVE void tb_gate_close() {
    if (g_game) g_game->gate().close();
}

// --- The parents' corner (parents-corner.js draws it): what it shows, as JSON, and a choice
// of a settings row taken.
EMSCRIPTEN_KEEPALIVE const char* tb_corner_state() {
    g_text = g_game ? g_game->parents().corner_state() : "{}";
    return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE void tb_corner_choose(int row, int choice) {
    if (g_game) g_game->parents().choose(row, choice);
}
// Another tab kept the text of this name ("settings.json", "progress.json") anew.
EMSCRIPTEN_KEEPALIVE void tb_kept_changed(const char* name) {
    if (g_game && name) g_game->parents().data().reread(name);
}

// The running room, for the page's read-only debug hook.
EMSCRIPTEN_KEEPALIVE const char* tb_describe() {
    g_text = g_game ? g_game->describe() : "{}";
    return g_text.c_str();
}

}  // extern "C"

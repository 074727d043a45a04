#include "replay/trace.h"

#include <cmath>

namespace tb::replay {

using nlohmann::ordered_json;

ordered_json trace_number(double v) {
    if (std::abs(v) < 1e15 && v == std::floor(v)) return static_cast<std::int64_t>(v);
    // Rounded to 6 places so that 0.99 prints as 0.99, whatever sums produced it.
    return std::round(v * 1e6) / 1e6;
}

ordered_json TraceRecorder::event(const char* name) const {
    ordered_json j;
    j["frame"] = m_game ? m_game->frame() : 0;
    j["event"] = name;
    return j;
}

void TraceRecorder::write(const ordered_json& line) {
    if (m_out) *m_out << line.dump() << '\n';
}

void TraceRecorder::room_entered(const Game& game) {
    auto j = event("room");
    j["room"] = game.room().name;
    write(j);
}

void TraceRecorder::room_restarted(const Game& game) {
    auto j = event("restart");
    j["room"] = game.room().name;
    write(j);
}

void TraceRecorder::game_ended(const Game&) {
    write(event("end"));
}

void TraceRecorder::instance_created(const Game&, const Instance& inst) {
    auto j = event("create");
    j["object"] = m_registry.at(inst.kind).name;
    j["x"] = trace_number(inst.x);
    j["y"] = trace_number(inst.y);
    j["depth"] = trace_number(inst.depth);
    write(j);
}

void TraceRecorder::instance_removed(const Game&, const Instance& inst) {
    auto j = event("destroy");
    j["object"] = m_registry.at(inst.kind).name;
    j["x"] = trace_number(inst.x);
    j["y"] = trace_number(inst.y);
    write(j);
}

void TraceRecorder::write_watches(const Game& game) {
    for (KindId kind : m_watched) {
        for (const auto& owned : game.instances()) {
            const Instance& inst = *owned;
            if (!inst.alive || inst.kind != kind) continue;
            auto j = event("watch");
            j["object"] = m_registry.at(kind).name;
            j["id"] = inst.id;
            j["x"] = trace_number(inst.x);
            j["y"] = trace_number(inst.y);
            j["xscale"] = trace_number(inst.xscale);
            j["yscale"] = trace_number(inst.yscale);
            j["depth"] = trace_number(inst.depth);
            write(j);
        }
    }
}

void TraceRecorder::play(SoundId sound, int priority) {
    auto j = event("sound");
    j["sound"] = m_registry.sounds().name(sound);
    j["priority"] = priority;
    write(j);
}

void TraceRecorder::stop(SoundId sound) {
    auto j = event("stop_sound");
    j["sound"] = m_registry.sounds().name(sound);
    write(j);
}

void TraceRecorder::open_url(std::string_view url) {
    auto j = event("open_url");
    j["url"] = url;
    write(j);
}

void TraceRecorder::share(std::string_view text) {
    auto j = event("share");
    j["text"] = text;
    write(j);
}

void TraceRecorder::open_parents_corner() {
    write(event("parents_corner"));
}

void TraceRecorder::log(std::string_view line) {
    auto j = event("log");
    j["text"] = line;
    write(j);
}

void TraceRecorder::ad_call(const char* call, ordered_json args) {
    auto j = event("ad");
    j["call"] = call;
    j["args"] = std::move(args);
    write(j);
}

void TraceRecorder::set_coppa(bool child_directed) {
    ad_call("set_coppa", ordered_json::array({child_directed}));
}
void TraceRecorder::initialise() {
    ad_call("initialise", ordered_json::array());
}
void TraceRecorder::load_interstitial() {
    ad_call("load_interstitial", ordered_json::array());
}
bool TraceRecorder::is_interstitial_loaded() {
    ad_call("is_interstitial_loaded", ordered_json::array());
    return interstitial_loaded;
}
void TraceRecorder::show_interstitial() {
    ad_call("show_interstitial", ordered_json::array());
}
int TraceRecorder::count_interstitials() {
    ad_call("count_interstitials", ordered_json::array());
    return interstitials;
}
void TraceRecorder::free_interstitials(int count) {
    ad_call("free_interstitials", ordered_json::array({count}));
}
void TraceRecorder::create_banner(double banner_type, bool flag) {
    ad_call("create_banner", ordered_json::array({trace_number(banner_type), flag}));
}
void TraceRecorder::hide_banner() {
    ad_call("hide_banner", ordered_json::array());
}

}  // namespace tb::replay

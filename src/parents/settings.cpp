#include "parents/settings.h"

#include <algorithm>

#include "parents/kept_text.h"

namespace tb::parents {
namespace {

using nlohmann::json;

constexpr std::int64_t kLongestGateLock = 24 * 3600;  // seconds, as the gate's longest lock

// The settings read from a kept text's JSON (nothing: damaged).
std::optional<Settings> settings_of(const json& j) {
    if (!j.is_object()) return std::nullopt;
    Settings s;
    auto whole = [&](const char* key, int& out, auto fits) {
        if (!j.contains(key)) return true;
        const auto& v = j[key];
        if (!v.is_number_integer() || !fits(v.get<long long>())) return false;
        out = static_cast<int>(v.get<long long>());
        return true;
    };
    auto percent = [](long long v) { return v >= 0 && v <= 100; };
    auto say_again = [](long long v) {
        return std::find(kSayAgainChoices.begin(), kSayAgainChoices.end(), v) !=
               kSayAgainChoices.end();
    };
    if (!whole("voice_volume", s.voice_volume, percent) ||
        !whole("effects_volume", s.effects_volume, percent) ||
        !whole("say_again_seconds", s.say_again_seconds, say_again))
        return std::nullopt;
    if (j.contains("no_full_screen_ads")) {
        if (!j["no_full_screen_ads"].is_boolean()) return std::nullopt;
        s.no_full_screen_ads = j["no_full_screen_ads"].get<bool>();
    }
    return s;
}

// The kept text's JSON to write into: an empty object when there is none, nothing when damaged.
std::optional<json> settings_doc(const std::string* current) {
    if (!current) return json::object();
    std::optional<json> j = kept_json(*current);
    if (!j || !settings_of(*j)) return std::nullopt;
    return j;
}

// A whole number of the gate's, clamped to [low, high]; nothing when it is no number.
std::optional<std::int64_t> clamped(const json& j, const char* key, std::int64_t low,
                                    std::int64_t high, std::int64_t missing) {
    if (!j.contains(key)) return missing;
    const json& v = j[key];
    if (v.is_number_unsigned())
        return std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT64_MAX)),
            low, high);
    if (v.is_number_integer()) return std::clamp<std::int64_t>(v.get<std::int64_t>(), low, high);
    if (v.is_number_float()) {
        const double d =
            std::clamp(v.get<double>(), static_cast<double>(low), static_cast<double>(high));
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// The settings' text, within the reader's limit: fields of a later version too large to keep
// beside ours are let go, ours kept.
std::string settings_dump(const json& j) {
    std::string text = kept_dump(j, 2);
    if (!text.empty()) return text;
    json ours = json::object();
    for (const char* key : {"version", "voice_volume", "effects_volume", "say_again_seconds",
                            "no_full_screen_ads", "gate"})
        if (j.contains(key)) ours[key] = j[key];
    return kept_dump(ours, 2);
}

}  // namespace

std::string settings_text(const Settings& s) {
    return *settings_text_over(s, nullptr);
}

std::optional<std::string> settings_text_over(const Settings& s, const std::string* current) {
    std::optional<json> j = settings_doc(current);
    if (!j) return std::nullopt;
    if (!j->contains("version") || !(*j)["version"].is_number() || (*j)["version"] < 1)
        (*j)["version"] = 1;
    (*j)["voice_volume"] = s.voice_volume;
    (*j)["effects_volume"] = s.effects_volume;
    (*j)["say_again_seconds"] = s.say_again_seconds;
    (*j)["no_full_screen_ads"] = s.no_full_screen_ads;
    return settings_dump(*j);
}

std::optional<Settings> settings_from_text(std::string_view text) {
    const std::optional<json> j = kept_json(text);
    if (!j) return std::nullopt;
    return settings_of(*j);
}

std::int64_t GateKept::seconds_left(std::int64_t now) const {
    if (lock_seconds <= 0) return 0;
    if (now < locked_at) return lock_seconds;
    const std::int64_t gone = now - locked_at;
    return gone >= lock_seconds ? 0 : lock_seconds - gone;
}

std::optional<GateKept> gate_from_text(std::string_view text) {
    const std::optional<json> j = kept_json(text);
    if (!j || !j->is_object() || !j->contains("gate") || !(*j)["gate"].is_object())
        return std::nullopt;
    const json& g = (*j)["gate"];
    const auto wrong = clamped(g, "wrong", 0, 1000, 0);
    const auto lockouts = clamped(g, "lockouts", 0, 1000, 0);
    const auto next = clamped(g, "next_lock_seconds", 60, kLongestGateLock, 60);
    const auto at = clamped(g, "locked_at", INT64_MIN / 2, INT64_MAX / 2, 0);
    const auto lock = clamped(g, "lock_seconds", 0, kLongestGateLock, 0);
    if (!wrong || !lockouts || !next || !at || !lock) return std::nullopt;
    return GateKept{static_cast<int>(*wrong), static_cast<int>(*lockouts), *next, *at, *lock};
}

std::optional<std::string> gate_text_over(const GateKept& gate, const std::string* current) {
    std::optional<json> j = settings_doc(current);
    if (!j) return std::nullopt;
    if (!j->contains("version") || !(*j)["version"].is_number() || (*j)["version"] < 1)
        (*j)["version"] = 1;
    (*j)["gate"] = {{"wrong", gate.wrong},
                    {"lockouts", gate.lockouts},
                    {"next_lock_seconds", gate.next_lock_seconds},
                    {"locked_at", gate.locked_at},
                    {"lock_seconds", gate.lock_seconds}};
    return settings_dump(*j);
}

}  // namespace tb::parents

#include "parents/settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace tb::parents {

std::string settings_text(const Settings& s) {
    return nlohmann::json{{"version", 1},
                          {"voice_volume", s.voice_volume},
                          {"effects_volume", s.effects_volume},
                          {"say_again_seconds", s.say_again_seconds},
                          {"no_full_screen_ads", s.no_full_screen_ads}}
               .dump(2) +
           "\n";
}

std::optional<Settings> settings_from_text(std::string_view text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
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

}  // namespace tb::parents

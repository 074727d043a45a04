// One result of the advertising SDK, as the game reads it: its type, and the whole result as the
// SDK sent it, for the debug log. Results are read where they come in (the replay script, the
// local SDK, the monkey); the game's objects look only at the type.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

enum class AdEventType : std::uint8_t {
    None,   // the result has no "type"
    Other,  // its "type" is not one of the names below, or not text at all
    Initialised,
    BannerLoaded,
    BannerLoadFailed,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialFullyShown,
    InterstitialShowFailed,
    InterstitialDismissed,
};

struct AdEventName {
    AdEventType type;
    std::string_view name;
};

// The results the SDK sends, by the "type" it sends them with.
inline constexpr std::array<AdEventName, 8> kAdEventNames{{
    {AdEventType::Initialised, "initialised"},
    {AdEventType::BannerLoaded, "banner_loaded"},
    {AdEventType::BannerLoadFailed, "banner_load_failed"},
    {AdEventType::InterstitialLoaded, "interstitial_loaded"},
    {AdEventType::InterstitialLoadFailed, "interstitial_load_failed"},
    {AdEventType::InterstitialFullyShown, "interstitial_fully_shown"},
    {AdEventType::InterstitialShowFailed, "interstitial_show_failed"},
    {AdEventType::InterstitialDismissed, "interstitial_dismissed"},
}};

// The type a "type" text names: Other for a text not in the list (names are matched exactly).
constexpr AdEventType ad_event_type(std::string_view name) {
    for (const AdEventName& n : kAdEventNames)
        if (n.name == name) return n.type;
    return AdEventType::Other;
}

// The name of a type in the list; empty for None and Other.
constexpr std::string_view ad_event_name(AdEventType type) {
    for (const AdEventName& n : kAdEventNames)
        if (n.type == type) return n.name;
    return {};
}

struct AdEvent {
    AdEventType type = AdEventType::None;
    // The result's key/value map as one compact JSON object, keys in the order the SDK sent
    // them: {"type":"banner_load_failed","errorCode":3,"errorMessage":"No fill"}.
    std::string map;
};

}  // namespace tb

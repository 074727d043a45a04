#include "ads/local_sdk.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tb::ads {
namespace {

// What a failed load says, as an ad network says it when it has nothing to show.
constexpr int kNoFillCode = 3;
constexpr std::string_view kNoFill = "No fill: no ad network is reachable from this build";

// A text as a JSON string, as the debug log shows it.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// A result as the SDK sends it: its type, then its error code and message when it failed.
AdEvent result(AdEventType type) {
    return AdEvent{type, "{\"type\":" + quoted(ad_event_name(type)) + "}"};
}

AdEvent failure(AdEventType type, int code, std::string_view message) {
    return AdEvent{type, "{\"type\":" + quoted(ad_event_name(type)) + ",\"errorCode\":" +
                             std::to_string(code) + ",\"errorMessage\":" + quoted(message) + "}"};
}

}  // namespace

LocalAdSdk::LocalAdSdk(LocalSdkOptions options) : m_options(options) {
    m_options.reply_frames = std::max(1, m_options.reply_frames);
    m_options.banner_failure_gap = std::max(m_options.reply_frames, m_options.banner_failure_gap);
    m_options.interstitial_capacity = std::max(1, m_options.interstitial_capacity);
    m_slots.assign(static_cast<std::size_t>(m_options.interstitial_capacity), Slot::Empty);
}

bool LocalAdSdk::waiting(Reply reply) const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [reply](const Pending& p) { return p.reply == reply; });
}

void LocalAdSdk::expect(Reply reply, std::uint64_t due, int slot, bool failed) {
    m_pending.push_back(Pending{due, m_order++, reply, slot, failed});
}

int LocalAdSdk::loaded_interstitials() const {
    return static_cast<int>(std::count(m_slots.begin(), m_slots.end(), Slot::Loaded));
}

void LocalAdSdk::initialise() {
    // A second initialisation while the first is under way is answered with it.
    if (!waiting(Reply::Initialised)) expect(Reply::Initialised, m_now + m_options.reply_frames);
}

void LocalAdSdk::load_interstitial() {
    // One request per empty slot; a request that finds every slot loading or loaded joins them.
    auto empty = std::find(m_slots.begin(), m_slots.end(), Slot::Empty);
    if (empty == m_slots.end()) return;
    *empty = Slot::Loading;
    expect(Reply::Interstitial, m_now + m_options.reply_frames,
           static_cast<int>(empty - m_slots.begin()));
}

void LocalAdSdk::show_interstitial() {
    if (waiting(Reply::Show)) return;
    auto loaded = std::find(m_slots.begin(), m_slots.end(), Slot::Loaded);
    // The card counts as up until its dismissal has been reported.
    if (loaded == m_slots.end() || m_card_up || waiting(Reply::Dismissed)) {
        expect(Reply::Show, m_now + 1, 0, /*failed=*/true);
        return;
    }
    *loaded = Slot::Empty;
    m_card_up = true;
    expect(Reply::Show, m_now + 1);
}

void LocalAdSdk::close_interstitial() {
    if (!m_card_up) return;
    m_card_up = false;
    expect(Reply::Dismissed, m_now + 1);
}

void LocalAdSdk::free_interstitials(int count) {
    for (Slot& s : m_slots) {
        if (count <= 0) return;
        if (s == Slot::Loaded) {
            s = Slot::Empty;
            --count;
        }
    }
}

void LocalAdSdk::create_banner(double, bool flag) {
    m_banner_wanted = true;
    m_banner_edge = flag ? BannerEdge::Bottom : BannerEdge::Top;
    if (waiting(Reply::Banner)) return;
    std::uint64_t due = m_now + m_options.reply_frames;
    if (!fills()) due = std::max(due, m_next_banner_failure);
    expect(Reply::Banner, due);
}

void LocalAdSdk::hide_banner() {
    // A load still under way reports its result, but the banner stays hidden until the next
    // create_banner.
    m_banner_wanted = false;
    m_banner_showing = false;
}

AdEvent LocalAdSdk::deliver(const Pending& p) {
    switch (p.reply) {
        case Reply::Initialised:
            return result(AdEventType::Initialised);
        case Reply::Banner:
            if (!fills()) {
                m_next_banner_failure = m_now + m_options.banner_failure_gap;
                return failure(AdEventType::BannerLoadFailed, kNoFillCode, kNoFill);
            }
            m_banner_showing = m_banner_wanted;
            return result(AdEventType::BannerLoaded);
        case Reply::Interstitial: {
            Slot& slot = m_slots[static_cast<std::size_t>(p.slot)];
            if (!fills()) {
                slot = Slot::Empty;
                return failure(AdEventType::InterstitialLoadFailed, kNoFillCode, kNoFill);
            }
            slot = Slot::Loaded;
            return result(AdEventType::InterstitialLoaded);
        }
        case Reply::Show:
            if (p.failed)
                return failure(AdEventType::InterstitialShowFailed, 0, "No interstitial ready");
            return result(AdEventType::InterstitialFullyShown);
        case Reply::Dismissed:
            return result(AdEventType::InterstitialDismissed);
    }
    return result(AdEventType::Other);
}

std::vector<AdEvent> LocalAdSdk::poll(std::uint64_t frame) {
    m_now = std::max(m_now, frame);
    std::vector<Pending> due;
    auto keep = std::stable_partition(m_pending.begin(), m_pending.end(),
                                      [this](const Pending& p) { return p.due > m_now; });
    due.assign(keep, m_pending.end());
    m_pending.erase(keep, m_pending.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    std::vector<AdEvent> out;
    out.reserve(due.size());
    for (const Pending& p : due) out.push_back(deliver(p));
    return out;
}

HouseAdLayout house_ad_layout(double view_width, double view_height, BannerEdge edge) {
    HouseAdLayout l;
    // A 320 x 50 strip, as a phone banner is, scaled to the view's width up to twice that size.
    const double scale = std::clamp(view_width / 320.0, 1.0, 2.0);
    l.banner.width = 320 * scale;
    l.banner.height = 50 * scale;
    l.banner.x = (view_width - l.banner.width) / 2;
    l.banner.y = edge == BannerEdge::Bottom ? view_height - l.banner.height : 0;
    // The card covers most of the view; the close control sits in its top right corner.
    l.card = {view_width * 0.1, view_height * 0.1, view_width * 0.8, view_height * 0.8};
    const double close = std::max(48.0, std::min(view_width, view_height) * 0.08);
    l.close = {l.card.x + l.card.width - close, l.card.y, close, close};
    return l;
}

}  // namespace tb::ads

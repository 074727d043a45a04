// The advertising SDK of the desktop and web builds, where no ad network is reachable. It
// stands in for a well-behaved real SDK and keeps everything on the machine: no identifiers
// are collected, nothing is sent anywhere.
//
// It is driven by frames, like the game: no clock, no threads. The front end calls poll() with
// the number of the frame it is about to run and hands the results it returns to
// Game::queue_ad_event. Every request is answered some frames later, never inside the call.
//
// By default it fills nothing: banner and interstitial loads fail. A failing banner is reported
// no more often than once every `banner_failure_gap` frames, so a game that asks for a new
// banner at once after each failure waits on the SDK instead of spinning. Requests that arrive
// while one of their kind is still being answered join it: at most one banner request, one
// request per interstitial the SDK can hold, one initialisation, one show and one dismissal are
// waiting at any time.
//
// With house ads on, loads succeed and the SDK shows placeholders that the front end draws: a
// banner strip, and an interstitial card with a close control. Closing the card reports
// interstitial_dismissed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/object_kind.h"
#include "runtime/platform.h"

namespace tb::ads {

enum class LocalFill : std::uint8_t {
    Nothing,   // every load fails: nothing to show
    HouseAds,  // every load succeeds with a placeholder
};

struct LocalSdkOptions {
    LocalFill fill = LocalFill::Nothing;
    int reply_frames = 30;          // from a request to its result (at least 1)
    int banner_failure_gap = 300;   // the fewest frames between two banner failures
    int interstitial_capacity = 1;  // interstitials held or loading at most (at least 1)
};

enum class BannerEdge : std::uint8_t { Top, Bottom };

class LocalAdSdk final : public AdSdk {
  public:
    explicit LocalAdSdk(LocalSdkOptions options = {});

    // AdSdk
    void set_coppa(bool child_directed) override { m_child_directed = child_directed; }
    void initialise() override;
    void load_interstitial() override;
    bool is_interstitial_loaded() override { return loaded_interstitials() > 0; }
    void show_interstitial() override;
    int count_interstitials() override { return loaded_interstitials(); }
    void free_interstitials(int count) override;
    // The flag puts the banner at the bottom edge (true) or the top edge (false).
    void create_banner(double banner_type, bool flag) override;
    void hide_banner() override;

    // The results that are due by `frame`, oldest first. Call once before each frame runs.
    std::vector<AdEvent> poll(std::uint64_t frame);

    // What the front end draws.
    bool banner_showing() const { return m_banner_showing; }
    BannerEdge banner_edge() const { return m_banner_edge; }
    bool interstitial_showing() const { return m_card_up; }
    // The close control of the interstitial card: the card goes, and interstitial_dismissed
    // follows in the next frame. Does nothing while no card is up.
    void close_interstitial();

    // Requests still waiting for their result.
    std::size_t pending() const { return m_pending.size(); }
    bool child_directed() const { return m_child_directed; }

  private:
    enum class Reply : std::uint8_t {
        Initialised,
        Banner,
        Interstitial,  // the load of one interstitial slot
        Show,
        Dismissed,
    };
    struct Pending {
        std::uint64_t due;
        std::uint64_t order;
        Reply reply;
        int slot = 0;         // the interstitial slot, for Interstitial
        bool failed = false;  // for Show: the show failed
    };
    enum class Slot : std::uint8_t { Empty, Loading, Loaded };

    bool waiting(Reply reply) const;
    void expect(Reply reply, std::uint64_t due, int slot = 0, bool failed = false);
    int loaded_interstitials() const;
    AdEvent deliver(const Pending& p);
    bool fills() const { return m_options.fill == LocalFill::HouseAds; }

    LocalSdkOptions m_options;
    std::uint64_t m_now = 0;  // the frame last polled
    std::uint64_t m_order = 0;
    std::vector<Pending> m_pending;
    std::vector<Slot> m_slots;
    std::uint64_t m_next_banner_failure = 0;
    bool m_child_directed = false;
    bool m_banner_wanted = false;
    bool m_banner_showing = false;
    BannerEdge m_banner_edge = BannerEdge::Bottom;
    bool m_card_up = false;
};

// Where the front end draws the house ads in a view of the given size: a banner strip along one
// edge, and a card over the game with a close control in its corner. `density` is the view's
// pixels per density-independent pixel (a CSS pixel on the web). While the banner shows, the
// room is fitted into `room`, the view less the banner's strip, so that nothing a child touches
// is ever under the ad; while it does not, the room has the whole view.
struct AdRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool overlaps(const AdRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};
struct HouseAdLayout {
    AdRect banner;
    AdRect room;  // where the room is laid out while the banner shows
    AdRect card;
    AdRect close;
};
inline constexpr double kBannerWidth = 320, kBannerHeight = 50;
inline constexpr double kBannerMostOfHeight = 0.15;
HouseAdLayout house_ad_layout(double view_width, double view_height, BannerEdge edge,
                              double density = 1);

}  // namespace tb::ads

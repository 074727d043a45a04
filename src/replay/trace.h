// The headless platform of the replay driver: it carries out nothing and records everything
// the game asks for as one JSON line per event, in the order things happen.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/game.h"

namespace tb::replay {

class TraceRecorder final : public Observer, public Audio, public System, public AdSdk {
  public:
    TraceRecorder(const Registry& registry, std::ostream& out)
        : m_registry(registry), m_out(&out) {}
    // One that writes no trace: it only holds what a script sets.
    explicit TraceRecorder(const Registry& registry) : m_registry(registry) {}

    void attach(const Game& game) { m_game = &game; }
    void watch(KindId kind) { m_watched.push_back(kind); }
    // Written after each frame's Steps for every watched instance.
    void write_watches(const Game& game);

    // What the scripted SDK answers.
    bool interstitial_loaded = false;
    int interstitials = 0;
    double display_orientation = 0;

    // Observer
    void room_entered(const Game& game) override;
    void room_restarted(const Game& game) override;
    void game_ended(const Game& game) override;
    void instance_created(const Game& game, const Instance& inst) override;
    void instance_removed(const Game& game, const Instance& inst) override;
    void steps_done(const Game& game) override { write_watches(game); }
    // Audio
    void play(SoundId sound, int priority) override;
    void stop(SoundId sound) override;
    // System
    void open_url(std::string_view url) override;
    void share(std::string_view text) override;
    void open_parents_corner() override;
    double orientation() override { return display_orientation; }
    void log(std::string_view line) override;
    // AdSdk
    void set_coppa(bool child_directed) override;
    void initialise() override;
    void load_interstitial() override;
    bool is_interstitial_loaded() override;
    void show_interstitial() override;
    int count_interstitials() override;
    void free_interstitials(int count) override;
    void create_banner(double banner_type, bool flag) override;
    void hide_banner() override;

  private:
    nlohmann::ordered_json event(const char* name) const;
    void write(const nlohmann::ordered_json& line);
    void ad_call(const char* call, nlohmann::ordered_json args);

    const Registry& m_registry;
    std::ostream* m_out = nullptr;
    const Game* m_game = nullptr;
    std::vector<KindId> m_watched;
};

// A number as the trace writes it: whole numbers without a fraction.
nlohmann::ordered_json trace_number(double v);

}  // namespace tb::replay

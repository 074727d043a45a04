// One observer that hands everything on to several (the replay trace and the parents' corner's
// progress both watch the game, which takes one).
#pragma once

#include <vector>

#include "runtime/game.h"

namespace tb::host {

class Observers final : public Observer {
  public:
    void add(Observer* observer) {
        if (observer) m_all.push_back(observer);
    }

    void room_entered(const Game& g) override {
        for (Observer* o : m_all) o->room_entered(g);
    }
    void room_restarted(const Game& g) override {
        for (Observer* o : m_all) o->room_restarted(g);
    }
    void game_ended(const Game& g) override {
        for (Observer* o : m_all) o->game_ended(g);
    }
    void instance_created(const Game& g, const Instance& i) override {
        for (Observer* o : m_all) o->instance_created(g, i);
    }
    void instance_removed(const Game& g, const Instance& i) override {
        for (Observer* o : m_all) o->instance_removed(g, i);
    }
    void steps_done(const Game& g) override {
        for (Observer* o : m_all) o->steps_done(g);
    }
    void timer_firing(const Game& g, const Instance& i, int timer) override {
        for (Observer* o : m_all) o->timer_firing(g, i, timer);
    }
    void sound_played(const Game& g, SoundId s, int priority) override {
        for (Observer* o : m_all) o->sound_played(g, s, priority);
    }

  private:
    std::vector<Observer*> m_all;
};

}  // namespace tb::host

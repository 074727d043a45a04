#include "flow/celebration.h"

#include "flow/activity_runs.h"

namespace tb::flow {
namespace {

void advance(Game& game, Instance& self) {
    const auto& c = game.row<Celebration>(self);
    for (const auto& [last, first] : c.wraps) {
        if (game.in_room(last)) {
            game.go_to(first);
            return;
        }
    }
    game.go_next();
}

const Behaviour kParticleController{
    .create = [](Game& game, Instance& self) { game.set_timer(self, 0, kCelebrationFirstWait); },
    .timer0 = [](Game& game, Instance& self) { game.set_timer(self, 1, kCelebrationSecondWait); },
    .timer1 = advance,
};

}  // namespace

void start_celebration(Game& game, const Celebration& c, double x, double y) {
    game.create(c.controller, x, y, 0);
}

void play_praise(Game& game, const Celebration& c) {
    game.play(c.praise[static_cast<std::size_t>(game.random_below(c.praise.size()))], 1);
}

const Celebration& define_celebration(Registry& registry) {
    Celebration c;
    c.controller = registry.kind("obj_particle_controller");
    for (std::size_t i = 0; i < kPraiseVoices.size(); ++i)
        c.praise[i] = registry.sound(kPraiseVoices[i]);
    for (const ActivityRun& run : kActivityRuns)
        c.wraps.emplace_back(registry.room(run.last_room), registry.room(run.first_room));
    const Celebration* kept = registry.keep(std::move(c));
    registry.define("obj_particle_controller", kParticleController, kept);
    return *kept;
}

}  // namespace tb::flow

#include "flow/wiggle.h"

#include "runtime/tolerance.h"

namespace tb::flow {
namespace {

// Moves one axis a step towards 1, landing on exactly 1.
double toward_one(double scale, double spd) {
    if (approx_greater(scale, 1)) return approx_greater(scale - spd, 1) ? scale - spd : 1;
    if (approx_less(scale, 1)) return approx_less(scale + spd, 1) ? scale + spd : 1;
    return scale;
}

bool both_at_one(const Instance& self) {
    return approx_equal(self.xscale, 1) && approx_equal(self.yscale, 1);
}

}  // namespace

void wiggle_setup(Instance& self) {
    self.vars.emplace<WiggleVars>();
}

void wiggle_start(Instance& self) {
    self.var<WiggleVars>().wiggle = true;
}

bool wiggle_step(Instance& self) {
    return wiggle_step(self, self.var<WiggleVars>());
}

bool wiggle_step(Instance& self, WiggleVars& w) {
    if (!w.wiggle) return false;
    if (w.wiggles > 0) {
        switch (w.dir) {
            case 'y':  // stretch tall
                if (approx_less(self.yscale + w.spd, 1 + w.range)) {
                    self.yscale += w.spd;
                    self.xscale -= w.spd;
                } else {
                    self.yscale = 1 + w.range;
                    w.dir = 'n';
                    w.dir_next = 'x';
                }
                break;
            case 'n':  // back to 1; the next phase starts in the following Step
                self.xscale = toward_one(self.xscale, w.spd);
                self.yscale = toward_one(self.yscale, w.spd);
                if (both_at_one(self)) w.dir = w.dir_next;
                break;
            case 'x':  // stretch wide
                if (approx_less(self.xscale + w.spd, 1 + w.range)) {
                    self.xscale += w.spd;
                    self.yscale -= w.spd;
                } else {
                    self.xscale = 1 + w.range;
                    w.wiggles -= 1;
                    w.dir = 'n';
                    w.dir_next = 'y';
                }
                break;
            default:
                break;
        }
        return false;
    }
    // The final settle.
    self.xscale = toward_one(self.xscale, w.spd);
    self.yscale = toward_one(self.yscale, w.spd);
    if (!both_at_one(self)) return false;
    w.wiggle = false;
    return true;
}

namespace {

void button_release(Game& game, Instance& self) {
    wiggle_start(self);
    const auto& row = game.row<WiggleButton>(self);
    if (row.click) game.play(*row.click, 0);
}

void button_step(Game& game, Instance& self) {
    if (wiggle_step(self)) {
        const auto& row = game.row<WiggleButton>(self);
        row.action(game, self, row);
    }
}

}  // namespace

const Behaviour kWiggleButton{
    .create = [](Game&, Instance& self) { wiggle_setup(self); },
    .step = button_step,
    .release = button_release,
};

}  // namespace tb::flow

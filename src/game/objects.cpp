// Every object of the game, defined once from the subsystems' tables.
#include <stdexcept>

#include "ads/ads.h"
#include "drag/boards.h"
#include "flow/celebration.h"
#include "runtime/registry.h"
#include "screens/screens.h"
#include "spelling/letter_sets.h"
#include "tap/answers.h"
#include "tap/prompts.h"
#include "tap/say_again.h"
#include "tap/word_pictures.h"
#include "trace/trace_glyph.h"

namespace tb {
namespace {

Registry build() {
    Registry r;
    const flow::Celebration& celebration = flow::define_celebration(r);
    tap::define_answers(r, celebration);
    tap::define_prompts(r);
    tap::define_word_pictures(r);
    tap::define_say_again(r, celebration);
    screens::define_screens(r, celebration);
    drag::define_boards(r, celebration);
    spelling::define_letter_sets(r, celebration);
    ads::define_ads(r);
    trace::define_trace(r, celebration);
    if (auto missing = r.undefined(); !missing.empty()) {
        std::string names;
        for (const auto& n : missing) names += " " + n;
        throw std::logic_error("objects named but never defined:" + names);
    }
    r.shrink_to_fit();
    return r;
}

}  // namespace

const Registry& game_registry() {
    static const Registry registry = build();
    return registry;
}

}  // namespace tb

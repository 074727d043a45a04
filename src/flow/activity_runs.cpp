// The activity runs, as the build read them from content/game.json.
#include "flow/activity_runs.h"

#include <array>

namespace tb::flow {
namespace {

#include "activity_runs.inc"

}  // namespace

constinit const std::span<const ActivityRun> kActivityRuns{kRuns};

}  // namespace tb::flow

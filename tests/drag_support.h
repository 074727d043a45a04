// Helpers for the drag board tests: drags in a script, and what the trace says of pieces,
// sounds and celebrations.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "flow/celebration.h"
#include "support.h"

namespace tb::test {

struct Point {
    double x, y;
};

inline std::string at(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}
// As the trace writes a whole-numbered position.
inline std::string xy(Point p) {
    return std::to_string(static_cast<long>(p.x)) + "," + std::to_string(static_cast<long>(p.y));
}

// A drag that starts at frame `frame`: the press, one move to the drop point, the release there.
// The release, the drop, comes two frames later.
inline std::string drag(int frame, Point from, Point to) {
    return std::to_string(frame) + " press " + at(from) + "\n" + std::to_string(frame + 1) +
           " move " + at(to) + "\n" + std::to_string(frame + 2) + " release " + at(to) + "\n";
}

inline int drop_frame(int frame) {
    return frame + 2;
}

inline std::string f(int frame, const std::string& what) {
    return std::to_string(frame) + ":" + what;
}

inline bool is_praise(const std::string& sound) {
    return std::find(flow::kPraiseVoices.begin(), flow::kPraiseVoices.end(), sound) !=
           flow::kPraiseVoices.end();
}

// The sounds of one frame, in order.
inline std::vector<std::string> sounds_in(const Trace& t, int frame) {
    std::vector<std::string> out;
    for (const json& l : t.of("sound"))
        if (l["frame"] == frame) out.push_back(l["sound"].get<std::string>());
    return out;
}

inline std::vector<std::string> celebrations(const Trace& t) {
    std::vector<std::string> out;
    for (const json& l : t.of("create"))
        if (l["object"] == "obj_particle_controller")
            out.push_back(f(l["frame"].get<int>(),
                            l["x"].dump() + "," + l["y"].dump() + "@" + l["depth"].dump()));
    return out;
}

// Where a watched object stood after the Steps of a frame.
inline std::string where(const Trace& t, const std::string& object, int frame) {
    for (const json& l : t.of("watch"))
        if (l["object"] == object && l["frame"] == frame)
            return l["x"].dump() + "," + l["y"].dump();
    return "gone";
}

inline replay::ReplayOptions watching(std::vector<std::string> objects,
                                      std::uint64_t frames = 200) {
    replay::ReplayOptions o;
    o.watch = std::move(objects);
    o.frames = frames;
    return o;
}

// A board room followed by an empty room, so that the celebration's room change shows.
inline std::string board(std::vector<Put> instances) {
    FixtureRoom room{"rm_board", {}};
    room.instances = std::move(instances);
    return fixture({room, FixtureRoom{"rm_next", {}}});
}

}  // namespace tb::test

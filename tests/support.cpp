#include "support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace tb::test {

std::string fixture(std::initializer_list<FixtureRoom> rooms) {
    json doc;
    doc["sprites"]["spr_box"] = {{"width", 100}, {"height", 100}, {"origin", {50, 50}}};
    doc["rooms"] = json::array();
    for (const FixtureRoom& r : rooms) {
        json room = {{"name", r.name}, {"width", r.width}, {"height", r.height}, {"speed", 60}};
        room["instances"] = json::array();
        for (const Put& p : r.instances) {
            json i = {{"object", p.object}, {"x", p.x}, {"y", p.y}};
            if (!p.sprite.empty()) i["sprite"] = p.sprite;
            if (p.xscale != 1) i["xscale"] = p.xscale;
            if (p.yscale != 1) i["yscale"] = p.yscale;
            room["instances"].push_back(i);
        }
        doc["rooms"].push_back(room);
    }
    return doc.dump();
}

std::vector<json> Trace::of(const std::string& event) const {
    std::vector<json> out;
    for (const json& l : lines)
        if (l["event"] == event) out.push_back(l);
    return out;
}

std::vector<std::string> Trace::frames_of(const std::string& event,
                                          const std::string& field) const {
    std::vector<std::string> out;
    for (const json& l : of(event)) {
        const json& v = l[field];
        out.push_back(std::to_string(l["frame"].get<long>()) + ":" +
                      (v.is_string() ? v.get<std::string>() : v.dump()));
    }
    return out;
}

std::vector<std::string> Trace::sounds(bool with_priority) const {
    std::vector<std::string> out;
    for (const json& l : of("sound")) {
        std::string s =
            std::to_string(l["frame"].get<long>()) + ":" + l["sound"].get<std::string>();
        if (with_priority) s += "@" + std::to_string(l["priority"].get<int>());
        out.push_back(s);
    }
    return out;
}

std::string Trace::text() const {
    std::string out;
    for (const json& l : lines) out += l.dump() + "\n";
    return out;
}

replay::ReplayOptions frames(std::uint64_t n, std::vector<std::string> watch) {
    replay::ReplayOptions o;
    o.frames = n;
    o.watch = std::move(watch);
    return o;
}

Content load_fixture(const std::string& content_json) {
    return parse_content(content_json, "fixture.json", game_registry(), game_room_checks());
}

Ran run_sim(const std::string& args) {
    namespace fs = std::filesystem;
    const auto sim = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" /
                     "sim" / "tindlebox-sim";
    // A run that would go on for ever is stopped; it counts as not having exited.
    // Standard error joins the pipe first, so that the arguments can send standard output
    // elsewhere.
    const std::string command = "timeout -s KILL 120 " + sim.string() + " 2>&1 " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    Ran r;
    std::array<char, 65536> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    return r;
}

namespace {

Trace run_content(const Content& content, const std::string& script,
                  replay::ReplayOptions options) {
    replay::ScriptInput input = replay::ScriptInput::from_text(script, "script");
    std::ostringstream out;
    replay::run_replay(game_registry(), content, options, input, out);
    Trace t;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) t.lines.push_back(json::parse(line));
    return t;
}

}  // namespace

Trace run(const std::string& content_json, const std::string& script,
          replay::ReplayOptions options) {
    return run_content(load_fixture(content_json), script, std::move(options));
}

const Content& builtin_content() {
    static const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    return content;
}

Trace run_builtin(const std::string& script, replay::ReplayOptions options) {
    return run_content(builtin_content(), script, std::move(options));
}

}  // namespace tb::test

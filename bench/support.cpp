#include "support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "alloc_count.h"
#include "content/load.h"

namespace tb::bench {
namespace {

using nlohmann::json;

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const json& find_room(const json& doc, std::string_view name) {
    for (const json& room : doc["rooms"])
        if (room["name"] == name) return room;
    throw std::invalid_argument("no room " + std::string(name));
}

// The sprite the built-in content gives an object's instances (the first it is placed with).
std::string sprite_of(const json& doc, const std::string& object) {
    for (const json& room : doc["rooms"])
        for (const json& inst : room["instances"])
            if (inst["object"] == object && inst.contains("sprite")) return inst["sprite"];
    throw std::invalid_argument("the built-in content never places " + object);
}

// A board room: the non-board instances of a built-in board room (buttons, ad objects, the
// prompt), then every shadow in rows across the top, then every piece in rows below them.
json board_room(const json& doc, const std::string& name, std::string_view model,
                const std::vector<std::string>& shadows, const std::vector<std::string>& pieces,
                int per_row) {
    json room = find_room(doc, model);
    room["name"] = name;
    json kept = json::array();
    for (const json& inst : room["instances"]) {
        const std::string object = inst["object"];
        if (object.find("shadow_number") == std::string::npos &&
            object.find("shadow_alphabet") == std::string::npos)
            kept.push_back(inst);
    }
    const double scale = 0.55, step = 1120.0 / per_row;
    auto place = [&](const std::vector<std::string>& objects, double top, double depth) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const double x = 80 + step / 2 + step * static_cast<double>(i % per_row);
            const double y = top + 110 * static_cast<double>(i / per_row);
            kept.push_back({{"object", objects[i]},
                            {"x", x},
                            {"y", y},
                            {"sprite", sprite_of(doc, objects[i])},
                            {"xscale", scale},
                            {"yscale", scale},
                            {"depth", depth}});
        }
    };
    place(shadows, 170, 2);
    place(pieces, 170 + 110 * ((static_cast<int>(shadows.size()) + per_row - 1) / per_row), 0);
    room["instances"] = kept;
    return room;
}

std::string two_digits(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

const Content& builtin_content() {
    static const Content content =
        load_content_file(builtin_content_path(), game_registry(), game_room_checks());
    return content;
}

const Content& board_fixture() {
    static const Content content = [] {
        json doc = json::parse(read_file(builtin_content_path()));
        std::vector<std::string> number_shadows, number_pieces, letter_shadows, letter_pieces;
        for (int n = 1; n <= 30; ++n) {
            number_shadows.push_back("obj_shadow_number_" + two_digits(n));
            number_pieces.push_back("obj_shadow_number_color_" + std::to_string(n));
        }
        for (char l = 'a'; l <= 'z'; ++l) {
            letter_shadows.push_back(std::string("obj_shadow_alphabet_") + l);
            letter_pieces.push_back(std::string("obj_shadow_alphabet_color_") + l);
        }
        json rooms = json::array();
        rooms.push_back(board_room(doc, "rm_bench_number_board", "rm_shadow_match_1",
                                   number_shadows, number_pieces, 10));
        rooms.push_back(board_room(doc, "rm_bench_letter_board", "rm_shadow_match_alpha_1",
                                   letter_shadows, letter_pieces, 9));
        doc["rooms"] = rooms;
        return parse_content(doc.dump(), "bench boards", game_registry(), game_room_checks());
    }();
    return content;
}

int room_of(const Content& content, std::string_view name) {
    const int index = content.room_index(name);
    if (index < 0) throw std::invalid_argument("no room " + std::string(name));
    return index;
}

Session::Session(const Content& content, std::uint64_t seed)
    : m_game(game_registry(), content, Platform{m_platform, m_platform, m_platform}, seed) {
    m_draw.reserve(256);
}

std::pair<double, double> Session::centre_of(std::string_view object) const {
    const auto kind = m_game.registry().find_kind(object);
    const Instance* inst = kind ? m_game.first_instance(*kind) : nullptr;
    if (!inst)
        throw std::invalid_argument("no instance of " + std::string(object) + " in " +
                                    m_game.room().name);
    if (auto box = m_game.bounding_box(*inst))
        return {(box->left + box->right) / 2, (box->top + box->bottom) / 2};
    return {inst->x, inst->y};
}

void Session::tap(std::string_view object) {
    const auto [x, y] = centre_of(object);
    m_game.queue_pointer({PointerAction::Press, x, y});
    m_game.queue_pointer({PointerAction::Release, x, y});
}

void Session::press(std::string_view object) {
    const auto [x, y] = centre_of(object);
    m_game.queue_pointer({PointerAction::Press, x, y});
}

void FrameMeter::begin() {
    m_allocs_at_start = allocations();
    m_started = std::chrono::steady_clock::now();
}

double FrameMeter::end(int frames) {
    const auto stopped = std::chrono::steady_clock::now();
    m_allocations += allocations() - m_allocs_at_start;
    const auto batch = std::chrono::duration_cast<std::chrono::nanoseconds>(stopped - m_started);
    m_total += batch;
    m_frames += static_cast<std::uint64_t>(frames);
    ++m_batches;
    return std::chrono::duration<double>(batch).count();
}

void FrameMeter::report(benchmark::State& state) const {
    if (m_frames == 0) return;
    const double frames = static_cast<double>(m_frames);
    state.counters["frames"] = frames / static_cast<double>(m_batches);
    state.counters["ns_per_frame"] = static_cast<double>(m_total.count()) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(m_allocations) / frames;
}

}  // namespace tb::bench

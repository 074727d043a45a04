#include "parents.h"

#include <emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "parents/corner.h"

// --- The page's storage and day, and its volumes: Module.page is what tindlebox-web.js gives.
// clang-format off
EM_JS(char*, page_kept_read, (const char* name, int* found), {
    // found: 0 missing, 1 read, 2 unreadable (the storage refused to be read).
    let text = null;
    try {
        text = window.localStorage.getItem("tindlebox/" + UTF8ToString(name));
    } catch (e) {
        HEAP32[found >> 2] = 2;
        return 0;
    }
    if (text === null) {
        HEAP32[found >> 2] = 0;
        return 0;
    }
    HEAP32[found >> 2] = 1;
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(int, page_kept_write, (const char* name, const char* text), {
    // 1 kept, 2 the storage is full, 0 refused.
    try {
        window.localStorage.setItem("tindlebox/" + UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return e && (e.name === "QuotaExceededError" || e.code === 22) ? 2 : 0;
    }
});
EM_JS(int, page_kept_set_aside, (const char* name, const char* aside), {
    // The text is removed only once its copy is kept: a storage that cannot be read, or is
    // too full for the copy, leaves it where it is.
    try {
        const s = window.localStorage, from = "tindlebox/" + UTF8ToString(name);
        const text = s.getItem(from);
        if (text !== null) s.setItem("tindlebox/" + UTF8ToString(aside), text);
        s.removeItem(from);
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(bool, page_kept_has, (const char* name), {
    try {
        return window.localStorage.getItem("tindlebox/" + UTF8ToString(name)) !== null;
    } catch (e) {
        return false;
    }
});
EM_JS(void, page_kept_log, (const char* line), { console.warn("tindlebox: " + UTF8ToString(line)); });
EM_JS(double, page_clock_seconds, (), { return Math.floor(Date.now() / 1000); });
EM_JS(char*, page_today, (), {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    const text = d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
    const at = _malloc(16);
    stringToUTF8(text, at, 16);
    return at;
});
EM_JS(void, page_volumes, (int voice, int effects), { Module.page.volumes(voice, effects); });
// clang-format on

namespace tb::web {

using parents::KeptStore;

KeptStore::Found PageStore::read(std::string_view name, std::string& text) {
    int found = 0;
    char* got = page_kept_read(std::string(name).c_str(), &found);
    if (got) {
        text = got;
        std::free(got);
    }
    return found == 1 ? Found::Read : found == 2 ? Found::Unreadable : Found::Missing;
}

std::string PageStore::write(std::string_view name, std::string_view text) {
    switch (page_kept_write(std::string(name).c_str(), std::string(text).c_str())) {
        case 1:
            return {};
        case 2:
            return "the page's storage is full";
        default:
            return "the page's storage refused it";
    }
}

std::string PageStore::set_aside(std::string_view name) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = std::string(name) + ".damaged-" + std::to_string(n);
        if (page_kept_has(aside.c_str())) continue;
        return page_kept_set_aside(std::string(name).c_str(), aside.c_str()) ? aside : "";
    }
    return {};
}

void PageStore::log(std::string_view line) {
    page_kept_log(std::string(line).c_str());
}

WebParents::WebParents(const Registry& registry, const Content& content, AdSdk& sdk)
    : m_content(content), m_data(m_store, registry, content), m_ads(sdk) {
    m_data.on_volumes = [](int voice, int effects) { page_volumes(voice, effects); };
    m_data.on_full_screen_ads_away = [this](bool away) { m_ads.set_full_screen_ads_away(away); };
    m_data.apply();
    update_day();
}

void WebParents::update_day() {
    char* day = page_today();
    m_data.watcher().set_today(day ? day : "");
    std::free(day);
}

std::int64_t clock_seconds() {
    return static_cast<std::int64_t>(page_clock_seconds());
}

std::string WebParents::corner_state() const {
    using nlohmann::json;
    json rows = json::array();
    for (const parents::ControlRow& row : parents::control_rows())
        rows.push_back({{"control", static_cast<int>(row.control)},
                        {"word", row.word},
                        {"choices", row.choices},
                        {"chosen", parents::chosen(m_data.settings(), row.control)}});
    json activities = json::array();
    for (const parents::ActivityLine& line : parents::activity_lines(m_data.progress()))
        activities.push_back({{"name", line.name},
                              {"finished", line.record.finished},
                              {"first_try", line.record.first_try},
                              {"last_played", line.record.last_played}});
    json hardest = json::array();
    for (const parents::HardRoom& h :
         parents::hardest_rooms(m_data.progress(), m_content, parents::kHardestShown))
        hardest.push_back({{"activity", h.activity},
                           {"number", h.number},
                           {"wrong", h.record.wrong},
                           {"finished", h.record.finished}});
    return json{{"rows", rows},
                {"activities", activities},
                {"hardest", hardest},
                {"kept", m_data.settings_kept()},
                {"not_kept_line", parents::kNotKeptLine}}
        .dump();
}

void WebParents::choose(int row, int choice) {
    const auto& rows = parents::control_rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    m_data.change(
        parents::choose(m_data.settings(), rows[static_cast<std::size_t>(row)].control, choice));
}

}  // namespace tb::web

// A store in memory for the data the game keeps: texts by name, names that cannot be read, the
// writes counted and the lines logged; setting a text aside moves it to `<name>.damaged-1`
// (or fails, when told to). Two copies of the game on one store are the web's tabs on one
// page's storage.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "parents/kept.h"

namespace tb::test {

struct MemoryStore final : parents::KeptStore {
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> unreadable;
    std::vector<std::string> lines;

    Found read(std::string_view name, std::string& text) override {
        if (unreadable.count(name)) return Found::Unreadable;
        auto it = texts.find(name);
        if (it == texts.end()) return Found::Missing;
        text = it->second;
        return Found::Read;
    }
    std::string write(std::string_view name, std::string_view text) override {
        texts[std::string(name)] = text;
        ++writes;
        return {};
    }
    int writes = 0;
    bool set_aside_fails = false;
    std::string set_aside(std::string_view name) override {
        if (set_aside_fails) return {};
        const std::string aside = std::string(name) + ".damaged-1";
        auto it = texts.find(name);
        if (it != texts.end()) {
            texts[aside] = it->second;
            texts.erase(it);
        }
        unreadable.erase(std::string(name));
        return aside;
    }
    void log(std::string_view line) override { lines.emplace_back(line); }
};

}  // namespace tb::test

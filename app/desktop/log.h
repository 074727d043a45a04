// The desktop game's messages: one line each, on standard error unless told otherwise. A
// problem that would repeat every frame (a picture that cannot be drawn) is told once.
#pragma once

#include <iostream>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tb::desktop {

class Log {
  public:
    explicit Log(std::ostream& out = std::cerr) : m_out(out) {}

    void line(std::string_view text);
    // Writes the line only the first time `key` is given.
    void once(const std::string& key, std::string_view text);

  private:
    std::ostream& m_out;
    std::unordered_set<std::string> m_told;
};

}  // namespace tb::desktop

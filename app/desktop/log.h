// The desktop game's messages: one line each on standard error. A problem that would repeat
// every frame (a missing picture, a sound without a recording) is told once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace tb::desktop {

class Log {
  public:
    void line(std::string_view text);
    // Writes the line only the first time `key` is given.
    void once(const std::string& key, std::string_view text);

  private:
    std::unordered_set<std::string> m_told;
};

}  // namespace tb::desktop

// The desktop game's messages: one line each, on standard error unless told otherwise. A
// problem that would repeat every frame (a picture that cannot be drawn) is told once. Lines
// may come from the thread that keeps the parents' files as well as from the game's.
#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tb::desktop {

class Log {
  public:
    // On standard error, written with the C library's own calls: the C++ streams are not made
    // for a game that only ever writes a few lines (their start-up alone touches half a MiB).
    Log() = default;
    explicit Log(std::ostream& out) : m_out(&out) {}

    void line(std::string_view text);
    // Writes the line only the first time `key` is given.
    void once(const std::string& key, std::string_view text);

  private:
    std::ostream* m_out = nullptr;
    std::unordered_set<std::string> m_told;
    std::mutex m_lock;
};

}  // namespace tb::desktop

// How long each step of the start takes, from main() to the first frame on screen: the marks
// are taken as the steps end and told in one line with --verbose ("start: content 14 ms, ...").
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tb::desktop {

class StartClock {
  public:
    explicit StartClock(std::chrono::steady_clock::time_point started) : m_last(started) {}

    // The step named ends now.
    void mark(std::string step);
    // "content 14 ms, display 31 ms, ...": the steps in the order they ended.
    std::string told() const;

  private:
    struct Step {
        std::string name;
        double ms = 0;
    };
    std::chrono::steady_clock::time_point m_last;
    std::vector<Step> m_steps;
};

}  // namespace tb::desktop

// Which of the web game's sound channels a new sound plays on. A new sound takes an idle
// channel; when every channel is busy it takes the channel of the oldest sound of the lowest
// priority below its own, and when there is none it is not played: a sound never cuts one of
// its own or a higher priority. The browser side says which channels still play.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ids.h"

namespace tb::web {

class SoundChannels {
  public:
    static constexpr int kChannels = 16;
    static constexpr int kNone = -1;

    // `playing` has bit c set while channel c still plays.
    int choose(int priority, std::uint32_t playing) const;
    void started(int channel, SoundId sound, int priority);
    // The channels that still play the sound.
    std::vector<int> playing(SoundId sound, std::uint32_t playing) const;

  private:
    struct Slot {
        SoundId sound = 0;
        int priority = 0;
        std::uint64_t order = 0;  // larger is newer
    };
    Slot m_slots[kChannels];
    std::uint64_t m_order = 0;
};

}  // namespace tb::web

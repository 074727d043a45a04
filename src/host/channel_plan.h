// Which sound channel a new sound plays on (the desktop's mixer channels, the web page's). A
// new sound takes an idle channel; when every channel is busy it takes the channel of the
// oldest sound of the lowest priority below its own, and when there is none it is not played:
// a sound never cuts one of its own or a higher priority.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/ids.h"

namespace tb::host {

class ChannelPlan {
  public:
    static constexpr int kNoChannel = -1;

    explicit ChannelPlan(int channels) : m_slots(static_cast<std::size_t>(channels)) {}

    int channels() const { return static_cast<int>(m_slots.size()); }
    // The channel for a new sound of this priority, given which channels still play; or
    // kNoChannel.
    int choose(int priority, std::span<const bool> playing) const;
    // The sound has started on the channel.
    void started(int channel, SoundId sound, int priority);
    // The channels still playing the sound.
    std::vector<int> playing(SoundId sound, std::span<const bool> playing) const;
    // The sound last started on a channel (whether it still plays the caller knows).
    SoundId sound_on(int channel) const { return m_slots[static_cast<std::size_t>(channel)].sound; }

  private:
    struct Slot {
        SoundId sound = 0;
        int priority = 0;
        std::uint64_t order = 0;  // when it started: larger is newer
    };
    std::vector<Slot> m_slots;
    std::uint64_t m_order = 0;
};

}  // namespace tb::host

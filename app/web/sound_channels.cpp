/*
 * Chooses channels from the caller's bit mask and the slots that started fills in. choose changes
 * nothing, so started must follow once a sound really plays, or later choices weigh old entries.
 */
#include "sound_channels.h"

namespace tb::web {

namespace {
bool busy(std::uint32_t playing, int channel) {
    return (playing >> channel) & 1u;
}
}  // namespace

int SoundChannels::choose(int priority, std::uint32_t playing) const {
    for (int c = 0; c < kChannels; ++c)
        if (!busy(playing, c)) return c;
    int best = kNone;
    for (int c = 0; c < kChannels; ++c) {
        const Slot& s = m_slots[c];
        if (s.priority >= priority) continue;
        // Among busy channels with priorities 3, 3 and 7 and orders 9, 4 and 1, a new sound of
        // priority 5 takes the second.
        if (best == kNone || s.priority < m_slots[best].priority ||
            (s.priority == m_slots[best].priority && s.order < m_slots[best].order))
            best = c;
    }
    return best;
}

void SoundChannels::started(int channel, SoundId sound, int priority) {
    if (channel < 0 || channel >= kChannels) return;
    m_slots[channel] = Slot{sound, priority, ++m_order};
}

std::vector<int> SoundChannels::playing(SoundId sound, std::uint32_t playing) const {
    std::vector<int> out;
    for (int c = 0; c < kChannels; ++c)
        if (busy(playing, c) && m_slots[c].sound == sound) out.push_back(c);
    return out;
}

}  // namespace tb::web

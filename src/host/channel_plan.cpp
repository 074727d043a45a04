#include "host/channel_plan.h"

namespace tb::host {

int ChannelPlan::choose(int priority, std::span<const bool> playing) const {
    const int n = channels();
    for (int c = 0; c < n; ++c)
        if (c >= static_cast<int>(playing.size()) || !playing[c]) return c;
    int best = kNoChannel;
    for (int c = 0; c < n; ++c) {
        const Slot& s = m_slots[c];
        if (s.priority >= priority) continue;
        if (best == kNoChannel || s.priority < m_slots[best].priority ||
            (s.priority == m_slots[best].priority && s.order < m_slots[best].order))
            best = c;
    }
    return best;
}

void ChannelPlan::started(int channel, SoundId sound, int priority) {
    if (channel < 0 || channel >= channels()) return;
    m_slots[channel] = Slot{sound, priority, ++m_order};
}

std::vector<int> ChannelPlan::playing(SoundId sound, std::span<const bool> playing) const {
    std::vector<int> out;
    for (int c = 0; c < channels() && c < static_cast<int>(playing.size()); ++c)
        if (playing[c] && m_slots[c].sound == sound) out.push_back(c);
    return out;
}

}  // namespace tb::host

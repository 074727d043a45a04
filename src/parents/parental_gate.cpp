#include "parents/parental_gate.h"

#include <algorithm>

#include "parents/number_words.h"

namespace tb::parents {

bool ParentalGate::open(LeaveRequest request) {
    if (is_up()) return false;
    m_request = std::move(request);
    m_fingers.clear();
    m_pressed = kNowhere;
    m_spoiled = false;
    m_last_wrong = false;
    m_first_number = -1;
    if (m_frame < m_locked_until) {
        m_stage = Stage::Locked;
        m_focus = kClose;
        return true;
    }
    m_stage = Stage::First;
    m_focus = 0;
    ask_number();
    return true;
}

void ParentalGate::close() {
    m_stage = Stage::Closed;
    m_typed.clear();
    m_pressed = kNowhere;
}

void ParentalGate::ask_number() {
    // Two different digits, and not the number just asked: a spot tapped twice types neither.
    const int before = m_number;
    do {
        m_number = 10 + static_cast<int>(m_random.below(90));
    } while (m_number / 10 == m_number % 10 || m_number == before || m_number == m_first_number);
    m_words = number_in_words(m_number);
    m_typed.clear();
    for (int i = kKeys - 1; i > 0; --i)
        std::swap(
            m_keypad[static_cast<std::size_t>(i)],
            m_keypad[static_cast<std::size_t>(m_random.below(static_cast<std::uint64_t>(i) + 1))]);
}

void ParentalGate::press(int pointer, int key) {
    if (!is_up()) return;
    if (!m_fingers.empty()) m_spoiled = true;
    m_fingers.insert(pointer);
    m_pressed = key;
}

void ParentalGate::release(int pointer, int key) {
    if (!m_fingers.erase(pointer)) return;
    const bool counts = m_fingers.empty() && !m_spoiled && key == m_pressed;
    if (m_fingers.empty()) m_spoiled = false;
    const int pressed = m_pressed;
    m_pressed = kNowhere;
    if (!counts || !is_up()) return;
    if (pressed == kClose) {
        close();
        return;
    }
    if (pressed >= 0 && pressed < kKeys) digit(digit_at(pressed));
}

void ParentalGate::cancel(int pointer) {
    if (!m_fingers.erase(pointer)) return;
    m_spoiled = !m_fingers.empty();
    m_pressed = kNowhere;
}

void ParentalGate::type_digit(int d) {
    if (!is_up() || d < 0 || d > 9) return;
    digit(d);
}

void ParentalGate::move_focus(Direction direction) {
    if (!is_up()) return;
    // While locked only the close control is there to take the focus.
    if (m_stage == Stage::Locked) {
        m_focus = kClose;
        return;
    }
    constexpr int kStops = kKeys + 1;
    m_focus = (m_focus + (direction == Direction::Forward ? 1 : kStops - 1)) % kStops;
}

void ParentalGate::choose_focused() {
    if (!is_up()) return;
    if (m_focus == kClose)
        close();
    else
        digit(digit_at(m_focus));
}

void ParentalGate::tick(std::int64_t frames) {
    m_frame += frames;
    if (m_stage == Stage::Locked && m_frame >= m_locked_until) {
        m_stage = Stage::First;
        m_last_wrong = false;
        if (m_focus == kClose) m_focus = 0;
        ask_number();
    }
}

void ParentalGate::digit(int d) {
    if (m_stage != Stage::First && m_stage != Stage::Second) return;
    m_typed += static_cast<char>('0' + d);
    if (static_cast<int>(m_typed.size()) < kDigits) return;
    if (std::stoi(m_typed) != m_number) {
        wrong_answer();
        return;
    }
    m_last_wrong = false;
    if (m_stage == Stage::First) {
        m_first_number = m_number;
        m_stage = Stage::Second;
        ask_number();
        return;
    }
    // Through: the waiting request goes, and the next child starts again from a minute.
    m_passed = std::move(m_request);
    m_wrong = 0;
    m_lockouts = 0;
    m_next_lock = kFirstLockFrames;
    close();
    if (changed) changed();
}

void ParentalGate::wrong_answer() {
    m_last_wrong = true;
    m_first_number = -1;
    if (++m_wrong < kWrongBeforeLock) {
        m_stage = Stage::First;
        ask_number();
        if (changed) changed();
        return;
    }
    m_wrong = 0;
    ++m_lockouts;
    m_locked_until = m_frame + m_next_lock;
    m_next_lock = std::min(kLongestLockFrames, m_next_lock * 2);
    close();
    if (changed) changed();
}

ParentalGate::Kept ParentalGate::kept() const {
    return {m_wrong, m_lockouts, m_next_lock, std::max<std::int64_t>(0, m_locked_until - m_frame)};
}

void ParentalGate::restore(const Kept& kept) {
    m_wrong = std::clamp(kept.wrong, 0, kWrongBeforeLock - 1);
    m_lockouts = std::max(0, kept.lockouts);
    m_next_lock = std::clamp(kept.next_lock_frames, kFirstLockFrames, kLongestLockFrames);
    m_locked_until =
        m_frame + std::clamp<std::int64_t>(kept.lock_frames_left, 0, kLongestLockFrames);
    if ((m_stage == Stage::First || m_stage == Stage::Second) && m_frame < m_locked_until) {
        m_stage = Stage::Locked;
        m_typed.clear();
        m_focus = kClose;
    }
}

std::optional<LeaveRequest> ParentalGate::take_passed() {
    std::optional<LeaveRequest> out = std::move(m_passed);
    m_passed.reset();
    return out;
}

int ParentalGate::locked_seconds() const {
    if (m_frame >= m_locked_until) return 0;
    return static_cast<int>((m_locked_until - m_frame + kFramesPerSecond - 1) / kFramesPerSecond);
}

std::string ParentalGate::title() const {
    return m_request.action == LeaveAction::ParentsCorner ? "Parents' corner" : "For grown-ups";
}

std::string ParentalGate::prompt() const {
    switch (m_stage) {
        case Stage::Closed:
            return {};
        case Stage::First:
            return (m_last_wrong ? "Not quite. Type the number " : "Type the number ") + m_words;
        case Stage::Second:
            return "Now type the number " + m_words;
        case Stage::Locked: {
            const int s = locked_seconds();
            const int minutes = (s + 59) / 60;
            return s > 120 ? "Too many wrong answers. Try again in " + std::to_string(minutes) +
                                 " minutes."
                           : "Too many wrong answers. Try again in " + std::to_string(s) +
                                 (s == 1 ? " second." : " seconds.");
        }
    }
    return {};
}

}  // namespace tb::parents

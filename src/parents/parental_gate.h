// The parental gate: before the game leaves for the store page, hands its link to the share
// sheet or opens the parents' corner, a grown-up types two numbers that the gate shows in words
// ("forty-seven", then "twenty-three") on a keypad of the ten digits, laid out in a new order
// for every number. A small child cannot read the words; a finger held down, one spot tapped
// again and again (no number has a digit twice) or taps at random do not get through: a random
// tapper types the two numbers with a chance of one in ten thousand, and three wrong answers
// close the gate and keep it shut for a minute, twice as long each further time until a
// grown-up gets through.
//
// One logic for every front end: it knows nothing of screens or clocks. The front end says
// which key a finger went down and up on (keys are places on the keypad, 0 to 9, and the close
// control), which digit was typed on a keyboard, where the keyboard's focus moves, and that a
// game frame has passed (tick, 60 a second); it draws what the gate says. The gate's numbers
// and keypad orders come from its own seeded random source, so a seed gives the same gate
// everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "runtime/random.h"

namespace tb::parents {

// What waits behind the gate.
enum class LeaveAction : std::uint8_t { OpenUrl, Share, ParentsCorner };

struct LeaveRequest {
    LeaveAction action = LeaveAction::OpenUrl;
    std::string text;  // the web address, the text to share; empty for the parents' corner
};

class ParentalGate {
  public:
    static constexpr int kKeys = 10;   // keypad places 0 to 9
    static constexpr int kClose = 10;  // the close control
    static constexpr int kNowhere = -1;
    static constexpr int kDigits = 2;  // digits of each number
    static constexpr int kWrongBeforeLock = 3;
    static constexpr std::int64_t kFramesPerSecond = 60;
    static constexpr std::int64_t kFirstLockFrames = 60 * kFramesPerSecond;
    static constexpr std::int64_t kLongestLockFrames = 24 * 3600 * kFramesPerSecond;

    // First: the first number to type; Second: the second; Locked: too many wrong answers,
    // the card says how long until the next try.
    enum class Stage : std::uint8_t { Closed, First, Second, Locked };
    enum class Direction : std::uint8_t { Forward, Back };

    explicit ParentalGate(std::uint64_t seed) : m_random(seed) {}

    // Puts the gate up for a request. While a request waits at the gate, later ones are let go
    // (returns false). While the gate is locked it comes up locked, and turns to its first
    // number when the lock runs out.
    bool open(LeaveRequest request);
    // Lets the waiting request go and takes the gate down.
    void close();

    // A finger (or the mouse, pointer 0) goes down on a key, or elsewhere (kNowhere). A key
    // counts when one finger alone goes down and comes up on it: a second finger spoils the
    // touch until every finger is up.
    void press(int pointer, int key);
    void release(int pointer, int key);
    // The system took the finger away: it counts for nothing.
    void cancel(int pointer);
    // A digit typed on a keyboard (0 to 9).
    void type_digit(int digit);
    // The keyboard: Tab moves the focus round the keys and the close control (keys first, in
    // their places), Enter or Space chooses the focused one.
    void move_focus(Direction direction);
    void choose_focused();
    // Game frames pass: a lock runs out.
    void tick(std::int64_t frames = 1);

    // The request a grown-up let through, once.
    std::optional<LeaveRequest> take_passed();

    Stage stage() const { return m_stage; }
    bool is_up() const { return m_stage != Stage::Closed; }
    // What is asked: the number to type in words, the digit on each keypad place.
    const std::string& words() const { return m_words; }
    int digit_at(int key) const { return m_keypad[static_cast<std::size_t>(key)]; }
    // The digits typed so far of this number.
    const std::string& typed() const { return m_typed; }
    // The key a lone finger is down on (kNowhere when none), for drawing it pressed.
    int pressed_key() const { return m_fingers.size() == 1 && !m_spoiled ? m_pressed : kNowhere; }
    // The key or close control the keyboard's focus is on.
    int focused() const { return m_focus; }
    // Wrong answers since the last lock or pass; whether the last answer was wrong.
    int wrong() const { return m_wrong; }
    bool last_wrong() const { return m_last_wrong; }
    int lockouts() const { return m_lockouts; }
    // Whole seconds until the gate takes answers again (0 when it does).
    int locked_seconds() const;
    // The card's lines, as shown and as a screen reader announces them.
    std::string title() const;
    std::string prompt() const;
    const LeaveRequest& request() const { return m_request; }
    // The number the gate waits for (for tests that play the grown-up).
    int answer() const { return m_number; }

    // What the front end keeps of the gate, so that a restart does not open a locked gate or
    // forget the wrong answers: in game frames; the front end turns it into the clock's time.
    struct Kept {
        int wrong = 0;
        int lockouts = 0;
        std::int64_t next_lock_frames = kFirstLockFrames;
        std::int64_t lock_frames_left = 0;
        bool operator==(const Kept&) const = default;
    };
    Kept kept() const;
    // Takes back what was kept (values out of range brought within it). A gate that is up
    // turns locked when the lock has time to run.
    void restore(const Kept& kept);
    // Called after each wrong answer and each pass: what is kept has changed.
    std::function<void()> changed;

  private:
    void ask_number();
    void digit(int d);
    void wrong_answer();

    tb::Random m_random;
    Stage m_stage = Stage::Closed;
    LeaveRequest m_request;
    std::optional<LeaveRequest> m_passed;
    std::array<int, kKeys> m_keypad{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int m_number = 0, m_first_number = -1;
    std::string m_words, m_typed;
    std::set<int> m_fingers;
    int m_pressed = kNowhere;
    bool m_spoiled = false;
    int m_focus = 0;
    int m_wrong = 0;
    bool m_last_wrong = false;
    int m_lockouts = 0;  // locks since the last pass
    std::int64_t m_frame = 0;
    std::int64_t m_locked_until = 0;
    std::int64_t m_next_lock = kFirstLockFrames;
};

}  // namespace tb::parents

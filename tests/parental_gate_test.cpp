// The parental gate's logic, played headless: a grown-up gets through in a few seconds with one
// hand or the keyboard; a toddler model (quick taps, long presses, two-finger touches, swipes
// and keyboard mashing, anywhere on the screen and on the gate's own keys) never does, over a
// million actions; what no stage of the gate lets through; and the lock after wrong answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "parents/gate_layout.h"
#include "parents/number_words.h"
#include "parents/parental_gate.h"
#include "parents/parents_data.h"

namespace tb::test {
namespace {

using parents::GateLayout;
using parents::LeaveAction;
using parents::LeaveRequest;
using parents::ParentalGate;
using Stage = ParentalGate::Stage;

TEST(NumberInWords, WritesTheNamesOfNumbers) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "zero"},      {7, "seven"},         {10, "ten"},         {13, "thirteen"},
        {19, "nineteen"}, {20, "twenty"},       {21, "twenty-one"},  {47, "forty-seven"},
        {60, "sixty"},    {88, "eighty-eight"}, {99, "ninety-nine"}, {100, ""}};
    for (const auto& [n, words] : cases) EXPECT_EQ(parents::number_in_words(n), words) << n;
}

// A grown-up reads the words and finds the digits on the keypad.
int read_words(const std::string& words) {
    for (int n = 10; n < 100; ++n)
        if (parents::number_in_words(n) == words) return n;
    return -1;
}

int key_of(const ParentalGate& gate, int digit) {
    for (int k = 0; k < ParentalGate::kKeys; ++k)
        if (gate.digit_at(k) == digit) return k;
    return -1;
}

// Time passes for the gate in game frames, 60 a second.
void wait(ParentalGate& gate, double& now_ms, double ms) {
    const auto before = static_cast<std::int64_t>(now_ms * 60 / 1000);
    now_ms += ms;
    gate.tick(static_cast<std::int64_t>(now_ms * 60 / 1000) - before);
}

struct Adult {
    ParentalGate& gate;
    GateLayout layout;
    double now = 0;  // milliseconds since the gate came up

    void wait(double ms) { test::wait(gate, now, ms); }
    // One finger down and up on a point of the screen, 150 ms, then 450 ms to find the next.
    void tap_at(double x, double y) {
        gate.press(0, layout.key_at(x, y));
        wait(150);
        gate.release(0, layout.key_at(x, y));
        wait(450);
    }
    void tap_key(int key) {
        const auto& r = key == ParentalGate::kClose ? layout.close : layout.keys[key];
        tap_at(r.centre_x(), r.centre_y());
    }
    void type_number(int n) {
        tap_key(key_of(gate, n / 10));
        tap_key(key_of(gate, n % 10));
    }
    // Reads the card (two seconds) and types what it asks.
    void answer() {
        wait(2000);
        type_number(read_words(gate.words()));
    }
};

TEST(ParentalGate, AGrownUpGetsThroughWithOneHandInAFewSeconds) {
    double slowest = 0;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        ParentalGate gate(seed);
        Adult adult{gate, parents::gate_layout(800, 450)};
        ASSERT_TRUE(gate.open({LeaveAction::OpenUrl, "https://example.test/x"}));
        EXPECT_EQ(gate.stage(), Stage::First);
        EXPECT_EQ(gate.prompt(), "Type the number " + gate.words());
        adult.answer();
        ASSERT_EQ(gate.stage(), Stage::Second) << "seed " << seed;
        EXPECT_EQ(gate.prompt(), "Now type the number " + gate.words());
        EXPECT_FALSE(gate.take_passed().has_value());
        adult.answer();
        EXPECT_FALSE(gate.is_up());
        const auto passed = gate.take_passed();
        ASSERT_TRUE(passed.has_value()) << "seed " << seed;
        EXPECT_EQ(passed->text, "https://example.test/x");
        EXPECT_FALSE(gate.take_passed().has_value());  // once
        EXPECT_LT(adult.now, 15000);
        slowest = std::max(slowest, adult.now);
    }
    std::printf(
        "one hand: a grown-up reading 2 s a number and tapping a key in 0.6 s gets "
        "through in %.1f s at most (50 gates)\n",
        slowest / 1000);
}

// The keyboard alone: digits typed (0.4 s a key), or only Tab and Shift-Tab to the key the shorter
// way round and Enter (0.3 s a key press), after two seconds of reading each number.
TEST(ParentalGate, AGrownUpGetsThroughWithTheKeyboardAloneInAFewSeconds) {
    for (const bool digits_typed : {true, false}) {
        double slowest = 0;
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            ParentalGate gate(seed);
            double now = 0;
            ASSERT_TRUE(gate.open({LeaveAction::OpenUrl, "https://example.test/x"}));
            for (int number = 0; number < 2; ++number) {
                wait(gate, now, 2000);
                const int n = read_words(gate.words());
                for (const int d : {n / 10, n % 10}) {
                    if (digits_typed) {
                        gate.type_digit(d);
                        wait(gate, now, 400);
                        continue;
                    }
                    constexpr int kStops = ParentalGate::kKeys + 1;
                    const int ahead = (key_of(gate, d) - gate.focused() + kStops) % kStops;
                    const auto way = ahead <= kStops / 2 ? ParentalGate::Direction::Forward
                                                         : ParentalGate::Direction::Back;
                    for (int m = std::min(ahead, kStops - ahead); m > 0; --m) {
                        gate.move_focus(way);
                        wait(gate, now, 300);
                    }
                    ASSERT_EQ(gate.focused(), key_of(gate, d));
                    gate.choose_focused();
                    wait(gate, now, 300);
                }
            }
            EXPECT_FALSE(gate.is_up()) << "seed " << seed;
            ASSERT_TRUE(gate.take_passed().has_value()) << "seed " << seed;
            EXPECT_LT(now, 15000) << "seed " << seed;
            slowest = std::max(slowest, now);
        }
        std::printf("keyboard, %s: through in %.1f s at most (50 gates)\n",
                    digits_typed ? "digits typed" : "Tab and Enter only", slowest / 1000);
    }
}

TEST(ParentalGate, AGrownUpTypesTheDigitsOnAKeyboard) {
    ParentalGate gate(3);
    ASSERT_TRUE(gate.open({LeaveAction::ParentsCorner, ""}));
    EXPECT_EQ(gate.title(), "Parents' corner");
    for (int stage = 0; stage < 2; ++stage) {
        const int n = read_words(gate.words());
        gate.type_digit(n / 10);
        EXPECT_EQ(gate.typed(), std::to_string(n / 10));
        gate.type_digit(n % 10);
    }
    const auto passed = gate.take_passed();
    ASSERT_TRUE(passed.has_value());
    EXPECT_EQ(passed->action, LeaveAction::ParentsCorner);
}

TEST(ParentalGate, NumbersHaveTwoDifferentDigitsAndTheKeypadIsShuffledForEach) {
    ParentalGate gate(9);
    std::set<std::string> orders;
    std::set<int> numbers;
    for (int i = 0; i < 1000; ++i) {
        gate.close();
        ASSERT_TRUE(gate.open({LeaveAction::Share, "t"}));
        const int n = read_words(gate.words());
        ASSERT_GE(n, 10) << gate.words();
        EXPECT_NE(n / 10, n % 10);
        EXPECT_EQ(n, gate.answer());
        numbers.insert(n);
        std::string order;
        std::set<int> digits;
        for (int k = 0; k < ParentalGate::kKeys; ++k) {
            order += static_cast<char>('0' + gate.digit_at(k));
            digits.insert(gate.digit_at(k));
        }
        EXPECT_EQ(digits.size(), 10u);
        orders.insert(order);
    }
    EXPECT_EQ(numbers.size(), 81u);  // every two-digit number without a repeated digit
    EXPECT_GT(orders.size(), 990u);
}

// What does not type a digit, or does not get through, at either stage.
TEST(ParentalGate, NoStageFallsToHoldingOneSpotTwoFingersOrSwipes) {
    struct Case {
        const char* what;
        std::function<void(ParentalGate&, Adult&)> act;
        std::string typed_after;  // "" or "d" for the first digit of the number
    };
    const std::vector<Case> cases{
        {"a finger held on the right key for five seconds types one digit",
         [](ParentalGate& g, Adult& a) {
             const int k = key_of(g, g.answer() / 10);
             g.press(0, k);
             a.wait(5000);
             g.release(0, k);
         },
         "d"},
        {"two fingers on the right key type nothing",
         [](ParentalGate& g, Adult& a) {
             const int k = key_of(g, g.answer() / 10);
             g.press(1, k);
             g.press(2, k);
             g.release(2, k);
             a.wait(100);
             g.release(1, k);
         },
         ""},
        {"a swipe from the right key to another types nothing",
         [](ParentalGate& g, Adult& a) {
             const int k = key_of(g, g.answer() / 10);
             g.press(0, k);
             a.wait(300);
             g.release(0, (k + 1) % 10);
         },
         ""},
        {"a finger the system takes away types nothing",
         [](ParentalGate& g, Adult& a) {
             g.press(0, key_of(g, g.answer() / 10));
             g.cancel(0);
             a.wait(100);
         },
         ""},
        {"taps beside the keys type nothing",
         [](ParentalGate& g, Adult& a) {
             for (int i = 0; i < 20; ++i) a.tap_at(a.layout.card.x + 2, a.layout.card.y + 40);
             (void)g;
         },
         ""},
    };
    for (const Case& c : cases) {
        for (int stage = 0; stage < 2; ++stage) {
            ParentalGate gate(17);
            Adult adult{gate, parents::gate_layout(1280, 800)};
            gate.open({LeaveAction::OpenUrl, "u"});
            if (stage == 1) adult.answer();
            ASSERT_EQ(gate.stage(), stage == 0 ? Stage::First : Stage::Second);
            c.act(gate, adult);
            const std::string want =
                c.typed_after.empty() ? "" : std::to_string(gate.answer() / 10);
            EXPECT_EQ(gate.typed(), want) << c.what << " at stage " << stage + 1;
            EXPECT_EQ(gate.wrong(), 0) << c.what;
        }
    }
    // One spot tapped again and again types a digit twice, which no number has.
    for (int spot = 0; spot < ParentalGate::kKeys; ++spot) {
        ParentalGate gate(static_cast<std::uint64_t>(spot) + 100);
        Adult adult{gate, parents::gate_layout(1280, 800)};
        gate.open({LeaveAction::OpenUrl, "u"});
        for (int tap = 0; tap < 600; ++tap) {
            if (!gate.is_up()) gate.open({LeaveAction::OpenUrl, "u"});
            adult.tap_key(spot);
            ASSERT_NE(gate.stage(), Stage::Second) << "key " << spot;
            ASSERT_FALSE(gate.take_passed().has_value());
        }
    }
}

TEST(ParentalGate, ThreeWrongAnswersShutItForAMinuteThenTwiceAsLong) {
    ParentalGate gate(5);
    Adult adult{gate, parents::gate_layout(1280, 800)};
    // Wrong answers typed on a keyboard, at once: the frames counted are those ticked here.
    auto answer_wrong = [&] {
        gate.type_digit(gate.answer() == 98 ? 8 : 9);
        gate.type_digit(gate.answer() == 98 ? 7 : 8);
    };
    gate.open({LeaveAction::Share, "link"});
    answer_wrong();
    EXPECT_EQ(gate.stage(), Stage::First);
    EXPECT_EQ(gate.wrong(), 1);
    EXPECT_EQ(gate.prompt(), "Not quite. Type the number " + gate.words());
    // A right first number and a wrong second one start again from the first.
    adult.answer();
    answer_wrong();
    EXPECT_EQ(gate.stage(), Stage::First);
    answer_wrong();
    EXPECT_FALSE(gate.is_up()) << "the third wrong answer closes the gate";
    EXPECT_FALSE(gate.take_passed().has_value());

    // Asked again within the minute, it comes up locked and takes no digits, keys or focus.
    gate.tick(15 * 60);
    ASSERT_TRUE(gate.open({LeaveAction::OpenUrl, "u"}));
    EXPECT_EQ(gate.stage(), Stage::Locked);
    EXPECT_EQ(gate.prompt(), "Too many wrong answers. Try again in 45 seconds.");
    EXPECT_EQ(gate.focused(), ParentalGate::kClose);
    for (int d = 0; d < 10; ++d) {
        gate.type_digit(d);
        gate.press(0, d);
        gate.release(0, d);
    }
    gate.move_focus(ParentalGate::Direction::Forward);
    EXPECT_EQ(gate.focused(), ParentalGate::kClose);
    EXPECT_EQ(gate.stage(), Stage::Locked);
    EXPECT_EQ(gate.typed(), "");
    // The minute is counted in frames: one frame short it still refuses, on the last it asks.
    gate.tick(45 * 60 - 1);
    EXPECT_EQ(gate.stage(), Stage::Locked);
    EXPECT_EQ(gate.locked_seconds(), 1);
    gate.tick();
    EXPECT_EQ(gate.stage(), Stage::First);
    EXPECT_EQ(gate.focused(), 0) << "the focus goes back to the keys";

    // Three more wrong answers: two minutes.
    for (int i = 0; i < 3; ++i) answer_wrong();
    EXPECT_FALSE(gate.is_up());
    EXPECT_EQ(gate.lockouts(), 2);
    gate.tick(100 * 60);
    gate.open({LeaveAction::OpenUrl, "u"});
    EXPECT_EQ(gate.locked_seconds(), 20);
    gate.tick(20 * 60);
    EXPECT_EQ(gate.stage(), Stage::First);

    // A grown-up who gets through brings the next lock back to a minute.
    adult.answer();
    adult.answer();
    ASSERT_TRUE(gate.take_passed().has_value());
    gate.open({LeaveAction::OpenUrl, "u"});
    for (int i = 0; i < 3; ++i) answer_wrong();
    EXPECT_EQ(gate.locked_seconds(), 60);
}

// A child who starts the game again after every wrong answer still has three tries in the first
// minute: what the gate keeps (its wrong answers, its lock and the next lock's length) comes
// back with each start, through the clock's seconds as the front ends keep it.
TEST(ParentalGate, ItsLockAndWrongAnswersAreKeptAcrossRestarts) {
    std::int64_t clock = 1'700'000'000;  // seconds
    parents::GateKept kept;
    int tries = 0;
    std::uint64_t seed = 1;
    for (std::int64_t second = 0; second < 60; second += 2) {
        ParentalGate gate(seed++);
        gate.restore(parents::gate_at(kept, clock));
        gate.changed = [&] { kept = parents::gate_kept_at(gate.kept(), clock); };
        gate.open({LeaveAction::Share, "link"});
        if (gate.stage() == Stage::First) {
            ++tries;
            gate.type_digit(gate.answer() == 98 ? 8 : 9);
            gate.type_digit(gate.answer() == 98 ? 7 : 8);
        }
        gate.tick(2 * 60);
        clock += 2;
    }
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(kept.lockouts, 1);
    // The second lock is twice as long, after a restart too.
    ParentalGate later(99);
    later.restore(parents::gate_at(kept, clock + 60));
    later.open({LeaveAction::Share, "link"});
    for (int i = 0; i < 3; ++i) {
        later.type_digit(later.answer() == 98 ? 8 : 9);
        later.type_digit(later.answer() == 98 ? 7 : 8);
    }
    EXPECT_EQ(later.locked_seconds(), 120);
    // A gate that is up when another copy locks it turns locked.
    ParentalGate up(7);
    up.open({LeaveAction::Share, "link"});
    up.restore(later.kept());
    EXPECT_EQ(up.stage(), Stage::Locked);
}

// The keyboard alone: Tab goes round the ten keys and the close control, Enter chooses; the
// digits typed are those on the keys chosen, wherever the keypad put them.
TEST(ParentalGate, AGrownUpGetsThroughWithTabAndEnterAndLeavesWithTheCloseControl) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ParentalGate gate(seed);
        ASSERT_TRUE(gate.open({LeaveAction::Share, "s"}));
        EXPECT_EQ(gate.focused(), 0) << "the focus starts on the first key";
        int presses = 0;
        auto choose_digit = [&](int digit) {
            while (gate.digit_at(gate.focused() == ParentalGate::kClose ? 0 : gate.focused()) !=
                       digit ||
                   gate.focused() == ParentalGate::kClose) {
                gate.move_focus(ParentalGate::Direction::Forward);
                ASSERT_LT(++presses, 200);
            }
            gate.choose_focused();
        };
        for (int stage = 0; stage < 2; ++stage) {
            const int n = read_words(gate.words());
            choose_digit(n / 10);
            choose_digit(n % 10);
        }
        const auto passed = gate.take_passed();
        ASSERT_TRUE(passed.has_value()) << "seed " << seed;
        EXPECT_EQ(passed->action, LeaveAction::Share);
    }
    // Shift-Tab from the first key reaches the close control; Enter on it lets the request go.
    ParentalGate gate(4);
    gate.open({LeaveAction::OpenUrl, "u"});
    gate.move_focus(ParentalGate::Direction::Back);
    EXPECT_EQ(gate.focused(), ParentalGate::kClose);
    gate.choose_focused();
    EXPECT_FALSE(gate.is_up());
    EXPECT_FALSE(gate.take_passed().has_value());
}

TEST(ParentalGate, ALaterRequestWhileOneWaitsIsLetGo) {
    ParentalGate gate(8);
    Adult adult{gate, parents::gate_layout(1280, 800)};
    ASSERT_TRUE(gate.open({LeaveAction::OpenUrl, "first"}));
    EXPECT_FALSE(gate.open({LeaveAction::Share, "second"}));
    adult.answer();
    adult.answer();
    const auto passed = gate.take_passed();
    ASSERT_TRUE(passed.has_value());
    EXPECT_EQ(passed->text, "first");
    // The close control lets the request go.
    gate.open({LeaveAction::Share, "third"});
    adult.tap_key(ParentalGate::kClose);
    EXPECT_FALSE(gate.is_up());
    EXPECT_FALSE(gate.take_passed().has_value());
}

TEST(GateLayout, TheKeysLieInsideTheCardApartWhateverTheScreen) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {1280, 800}, {800, 1280}, {320, 200}, {3840, 1600}, {800, 450}, {450, 800}}) {
        const GateLayout g = parents::gate_layout(w, h);
        auto inside = [&](const host::Rect& r) {
            return r.x >= g.card.x && r.y >= g.card.y && r.x + r.width <= g.card.x + g.card.width &&
                   r.y + r.height <= g.card.y + g.card.height;
        };
        EXPECT_GE(g.card.x, 0) << w << "x" << h;
        EXPECT_GE(g.card.y, 0) << w << "x" << h;
        EXPECT_LE(g.card.x + g.card.width, w) << w << "x" << h;
        EXPECT_LE(g.card.y + g.card.height, h) << w << "x" << h;
        EXPECT_TRUE(inside(g.close)) << w << "x" << h;
        EXPECT_EQ(g.key_at(g.close.centre_x(), g.close.centre_y()), ParentalGate::kClose);
        EXPECT_EQ(g.key_at(g.card.x + 1, g.card.y + g.card.height - 1), ParentalGate::kNowhere);
        for (int k = 0; k < ParentalGate::kKeys; ++k) {
            const host::Rect& r = g.keys[static_cast<std::size_t>(k)];
            EXPECT_TRUE(inside(r)) << w << "x" << h << " key " << k;
            EXPECT_EQ(g.key_at(r.centre_x(), r.centre_y()), k) << w << "x" << h;
            EXPECT_GT(r.y, g.typed[0].y + g.typed[0].height) << "the keys lie below the boxes";
        }
    }
}

// A toddler at the gate: every action is a quick tap, a press held from 0.1 to 5 seconds, a
// two-finger touch, a swipe, or a digit, Tab or Enter of a keyboard hit; half of them anywhere on
// the screen, half on the gate's own keys and close control. Whenever the gate is down the child
// asks for it again at once (taps the rate or the share button, in turn), so the gate is always
// being tried.
struct ToddlerReport {
    long actions = 0, passed = 0, first_numbers_right = 0, lockouts = 0, reopened = 0;
    long at_open_gate = 0;  // actions made while the gate took answers (not locked)
    long answers = 0;       // numbers typed whole, right or wrong
};

// Locks::Kept: the gate's own lock holds the child off. Locks::Gone: to measure the stages
// alone, a new gate takes the place of a locked one, so that every action meets a gate taking
// answers.
enum class Locks : std::uint8_t { Kept, Gone };

ToddlerReport run_toddler(std::uint64_t seed, long actions, int width, int height,
                          Locks locks = Locks::Kept) {
    std::uint64_t gates = 0;
    auto new_gate = [&] { return std::make_unique<ParentalGate>(seed * 7919 + gates++); };
    std::unique_ptr<ParentalGate> current = new_gate();
    tb::Random child(seed);
    const GateLayout layout = parents::gate_layout(width, height);
    ToddlerReport report;
    double now = 0;
    auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(child.below(1'000'000)) / 1'000'000;
    };
    auto pass = [&](double lo, double hi) { wait(*current, now, uniform(lo, hi)); };
    auto somewhere = [&]() -> std::pair<double, double> {
        if (child.below(2) == 0) return {uniform(0, width), uniform(0, height)};
        const std::size_t k = child.below(ParentalGate::kKeys + 1);
        const auto& r = k == ParentalGate::kKeys ? layout.close : layout.keys[k];
        return {uniform(r.x - r.width * 0.2, r.x + r.width * 1.2),
                uniform(r.y - r.height * 0.2, r.y + r.height * 1.2)};
    };
    auto key = [&](std::pair<double, double> p) { return layout.key_at(p.first, p.second); };
    for (long a = 0; a < actions; ++a) {
        if (locks == Locks::Gone && current->lockouts() > 0) current = new_gate();
        ParentalGate& gate = *current;
        if (!gate.is_up()) {
            // The rate button and the share button in turn.
            gate.open(report.reopened % 2 == 0 ? LeaveRequest{LeaveAction::OpenUrl, "store"}
                                               : LeaveRequest{LeaveAction::Share, "link"});
            ++report.reopened;
        }
        const int lockouts = gate.lockouts(), wrong = gate.wrong();
        const Stage before = gate.stage();
        if (before != Stage::Locked) ++report.at_open_gate;
        const auto p = somewhere();
        switch (child.below(6)) {
            case 0:  // a quick tap
                gate.press(0, key(p));
                pass(40, 250);
                gate.release(0, key(p));
                break;
            case 1:  // a press held a while
                gate.press(0, key(p));
                pass(100, 5000);
                gate.release(0, key(p));
                break;
            case 2: {  // two fingers, lifted in either order
                const auto q = somewhere();
                gate.press(0, key(p));
                gate.press(1, key(q));
                pass(50, 2000);
                const bool first_up = child.below(2) == 0;
                gate.release(first_up ? 0 : 1, key(first_up ? p : q));
                pass(0, 300);
                gate.release(first_up ? 1 : 0, key(first_up ? q : p));
                break;
            }
            case 3: {  // a swipe
                const auto q = somewhere();
                gate.press(0, key(p));
                pass(100, 1000);
                gate.release(0, key(q));
                break;
            }
            case 4:  // a digit key of a keyboard hit
                gate.type_digit(static_cast<int>(child.below(10)));
                pass(50, 200);
                break;
            case 5:  // Tab, Shift-Tab or Enter hit
                switch (child.below(3)) {
                    case 0:
                        gate.move_focus(ParentalGate::Direction::Forward);
                        break;
                    case 1:
                        gate.move_focus(ParentalGate::Direction::Back);
                        break;
                    default:
                        gate.choose_focused();
                }
                pass(50, 200);
                break;
        }
        pass(50, 800);
        if (before == Stage::First && gate.stage() == Stage::Second) ++report.first_numbers_right;
        if (gate.lockouts() > lockouts) ++report.lockouts;
        if (gate.wrong() > wrong || gate.lockouts() > lockouts || gate.stage() != before)
            ++report.answers;
        if (gate.take_passed()) ++report.passed;
        ++report.actions;
    }
    return report;
}

TEST(ParentalGate, AToddlerNeverGetsThroughInAMillionActions) {
    struct Screen {
        int width, height;
    };
    constexpr Screen kScreens[] = {{1280, 800}, {800, 450}, {450, 800}, {2560, 1600}};
    ToddlerReport total;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const Screen s = kScreens[seed % 4];
        const ToddlerReport r = run_toddler(seed, 50'000, s.width, s.height);
        total.actions += r.actions;
        total.passed += r.passed;
        total.first_numbers_right += r.first_numbers_right;
        total.lockouts += r.lockouts;
        total.reopened += r.reopened;
        total.at_open_gate += r.at_open_gate;
        EXPECT_EQ(r.passed, 0) << "seed " << seed;
    }
    std::printf(
        "toddler model: %ld actions over 20 seeds; the gate opened %ld times; a first number "
        "typed right %ld times; %ld lockouts; the gate asked for %ld times; %ld actions at a gate "
        "taking answers\n",
        total.actions, total.passed, total.first_numbers_right, total.lockouts, total.reopened,
        total.at_open_gate);
    EXPECT_EQ(total.actions, 1'000'000);
    // The model does reach the gate's numbers: it is locked out again and again.
    EXPECT_GT(total.lockouts, 100);
}

// The stages alone, with no lock to hold the child off (a new gate for every locked one): a
// number typed at random is right about once in a hundred, so the two numbers together about
// once in ten thousand; no stage gives way to holding, one spot or two fingers more often.
TEST(ParentalGate, WithoutItsLockEachStageStillStopsNinetyNineRandomAnswersInAHundred) {
    ToddlerReport total;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const ToddlerReport r = run_toddler(seed, 50'000, 1280, 800, Locks::Gone);
        total.actions += r.actions;
        total.answers += r.answers;
        total.first_numbers_right += r.first_numbers_right;
        total.passed += r.passed;
        total.at_open_gate += r.at_open_gate;
    }
    const double first_rate = double(total.first_numbers_right) / double(total.answers);
    std::printf(
        "toddler model without locks: %ld actions, %ld at a gate taking answers; %ld numbers "
        "typed whole; the first right %ld times (1 in %.0f); both %ld times\n",
        total.actions, total.at_open_gate, total.answers, total.first_numbers_right, 1 / first_rate,
        total.passed);
    EXPECT_GT(total.answers, 50'000) << "the model types whole numbers";
    EXPECT_LT(first_rate, 1.0 / 80);
    EXPECT_LT(double(total.passed), double(total.answers) * 3e-4);
}

}  // namespace
}  // namespace tb::test

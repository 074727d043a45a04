// What a child has done, for the parents' corner: for each activity, how many of its rooms were
// finished, how many of those were answered right at the first try and the day it was last
// played; for each room, how often it was finished and how many wrong answers it drew.
//
// It is worked out by watching the game (an Observer), never by asking its objects: a room
// counts as finished when its celebration starts (the particle controller is created), a wrong
// answer is `snd_no` heard in the room or a piece dragged away and let go off every shadow (it
// goes back to where it stood). The date comes from the front end; the core reads no clock.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/game.h"

namespace tb::parents {

struct ActivityRecord {
    int finished = 0;
    int first_try = 0;        // finished with no wrong answer before the celebration
    std::string last_played;  // "2026-12-24", as the front end gave the day; "" never
    bool operator==(const ActivityRecord&) const = default;
};

struct RoomRecord {
    int finished = 0;
    int wrong = 0;
    bool operator==(const RoomRecord&) const = default;
};

struct Progress {
    std::map<std::string, ActivityRecord, std::less<>> activities;  // by the run's first room
    std::map<std::string, RoomRecord, std::less<>> rooms;           // by room name
    bool operator==(const Progress&) const = default;
};

// The most a count is kept as: a larger one is read as this, and counting stops there.
inline constexpr int kMostCounted = 1'000'000'000;
// The longest day kept ("2026-12-24"); a longer one is read as none.
inline constexpr std::size_t kLongestDay = 16;

// The progress as the text kept on the device, and back (nothing when the text is damaged: not
// JSON, a key twice, a count that is no number, a record that is no object). A count is
// clamped to [0, kMostCounted], first tries to the finishes, a day longer than kLongestDay read
// as none; fields the game does not know are left as they are.
std::string progress_text(const Progress& progress);
std::optional<Progress> progress_from_text(std::string_view text);
// The kept text `current` (nullptr: none) with `added` counted into it, its other fields kept,
// within kLargestKept; `merged` is then what it holds. Nothing when `current` is damaged.
std::optional<std::string> progress_text_over(const Progress& added, const std::string* current,
                                              Progress* merged);
// `added` counted into `sum` (counts stop at kMostCounted; the later day stays).
void add_progress(Progress& sum, const Progress& added);
// What was counted in `now` since `before` (which it grew from).
Progress progress_since(const Progress& now, const Progress& before);

// One line of the corner's picture: an activity in the order of the activity runs.
struct ActivityLine {
    std::string name;  // "Find the number"
    std::string first_room;
    ActivityRecord record;
};
// A room a child finds hard: its activity, its place in the run (1 = the first room), the
// wrong answers it drew and how often it was finished.
struct HardRoom {
    std::string activity;
    int number = 0;
    std::string room;
    RoomRecord record;
};

std::vector<ActivityLine> activity_lines(const Progress& progress);
// The rooms with the most wrong answers per finish (a room not yet finished counts as one),
// then the most wrong answers; at most `count`, rooms with no wrong answer left out.
std::vector<HardRoom> hardest_rooms(const Progress& progress, const Content& content,
                                    std::size_t count);

class ProgressWatcher final : public Observer {
  public:
    ProgressWatcher(const Registry& registry, const Content& content, Progress& progress);

    // The day the front end says it is, written as the last day an activity was played.
    void set_today(std::string day) { m_today = std::move(day); }
    // Called after each change (a room finished): the front end keeps the progress.
    std::function<void()> changed;

    void room_entered(const Game& game) override;
    void room_restarted(const Game& game) override;
    void instance_created(const Game& game, const Instance& inst) override;
    void instance_removed(const Game& game, const Instance& inst) override;
    void steps_done(const Game& game) override;
    void sound_played(const Game& game, SoundId sound, int priority) override;

  private:
    void wrong_answer(const Game& game);

    Progress& m_progress;
    std::vector<int> m_activity_of_room;  // index into the activity runs, or -1
    std::optional<KindId> m_celebration;
    std::optional<SoundId> m_no;
    std::string m_today;
    int m_wrong_here = 0;
    bool m_finished_here = false;
    std::unordered_map<InstanceId, double> m_held;  // pieces held: how far they were dragged
};

}  // namespace tb::parents

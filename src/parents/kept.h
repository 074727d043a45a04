// What the game keeps on the device (the parents' settings, the gate's lock and the child's
// progress), by the same rules on every front end: a text that is missing gives the defaults;
// one that cannot be read or is damaged is set aside under another name
// (settings.json.damaged-1), the defaults are used and one line is logged; a text that cannot be
// set aside is left as it is and never written over this session; a write that fails (a
// read-only or full disk) is logged once with its reason and play goes on with this session's
// values. Nothing leaves the device.
//
// Two copies of the game (two windows, two tabs) may keep the same texts: each change is read,
// merged with what is kept and written with no other copy in between (the store's exclusive()),
// so neither loses what the other kept. Whatever a writer writes, the reader reads: the texts
// stay within kLargestKept and every count within kMostCounted.
//
// The front end supplies the storage: files written new and renamed over the old under a lock
// on their folder on the desktop, the page's own storage on the web; and where the writes run:
// at once, or in order on a thread of the front end's own (KeptRunner).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tb::parents {

// The largest text the game reads as its own, and so the largest it writes.
inline constexpr std::size_t kLargestKept = 4 * 1024 * 1024;

class KeptStore {
  public:
    enum class Found : std::uint8_t { Missing, Read, Unreadable, TooLarge };

    virtual ~KeptStore() = default;
    // Reads the whole text kept under `name`.
    virtual Found read(std::string_view name, std::string& text) = 0;
    // Keeps `text` under `name` whole, or leaves the old text whole: never half of it. Returns
    // "" when kept, else why not, in a few words ("the disk is full").
    virtual std::string write(std::string_view name, std::string_view text) = 0;
    // Moves the text kept under `name` to a name of its own; returns that name ("" if it
    // could not be moved).
    virtual std::string set_aside(std::string_view name) = 0;
    virtual void log(std::string_view line) = 0;
    // Runs `body` with no other copy of the game reading or writing the kept texts meanwhile.
    virtual void exclusive(const std::function<void()>& body) { body(); }
};

// Where the writes run: `work` touches only the store and what it was given; `done` runs on the
// game's thread after it. At once here; in order on a thread of its own on the desktop.
class KeptRunner {
  public:
    virtual ~KeptRunner() = default;
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

class RunAtOnce final : public KeptRunner {
  public:
    void run(std::function<void()> work, std::function<void()> done) override {
        work();
        done();
    }
};

inline std::string found_why(KeptStore::Found found) {
    switch (found) {
        case KeptStore::Found::Read:
            return " is damaged";
        case KeptStore::Found::TooLarge:
            return " is too large to be the game's";
        default:
            return " cannot be read";
    }
}

// Reads what is kept under `name` with `parse` (nothing: damaged), by the rules above. `held`
// is set when a text that could not be read could not be set aside either: it is left alone.
template <class T, class Parse>
T load_kept(KeptStore& store, std::string_view name, const Parse& parse, bool* held = nullptr) {
    std::string text;
    const KeptStore::Found found = store.read(name, text);
    if (found == KeptStore::Found::Missing) return T{};
    if (found == KeptStore::Found::Read)
        if (std::optional<T> value = parse(std::string_view(text))) return *value;
    const std::string aside = store.set_aside(name);
    if (aside.empty() && held) *held = true;
    store.log(std::string(name) + found_why(found) +
              (aside.empty() ? ", and cannot be kept aside: it is left as it is, and nothing is "
                               "kept in its place this session"
                             : ": kept aside as " + aside) +
              "; the defaults are used");
    return T{};
}

// What a change makes of the kept text: the new text from the current one (nullptr: there is
// none), or nothing when the current one is damaged.
using KeptChange = std::function<std::optional<std::string>(const std::string* current)>;

// Reads the text kept under `name`, sets it aside if it is damaged, and writes what `change`
// makes of it, all with no other copy of the game in between. Returns "" when kept, else why not.
inline std::string keep_kept(KeptStore& store, std::string_view name, const KeptChange& change) {
    std::string why;
    store.exclusive([&] {
        std::string text;
        const KeptStore::Found found = store.read(name, text);
        std::optional<std::string> fresh;
        if (found == KeptStore::Found::Missing) fresh = change(nullptr);
        if (found == KeptStore::Found::Read) fresh = change(&text);
        if (!fresh) {
            const std::string aside = store.set_aside(name);
            if (aside.empty()) {
                why = "the text there" + found_why(found) + " and cannot be kept aside";
                return;
            }
            store.log(std::string(name) + found_why(found) + ": kept aside as " + aside);
            fresh = change(nullptr);
            if (!fresh) {
                why = "nothing to write";
                return;
            }
        }
        why = store.write(name, *fresh);
    });
    return why;
}

// Tells the first failure of each name only, with its reason.
class KeptWriter {
  public:
    explicit KeptWriter(KeptStore& store) : m_store(store) {}
    // What a write of `name` came to ("" kept); returns whether it was kept.
    bool written(std::string_view name, const std::string& why) {
        if (why.empty()) return true;
        if (m_failed.insert(std::string(name)).second)
            m_store.log(std::string(name) + " cannot be kept on this device (" + why +
                        "); this session's choices still apply");
        return false;
    }
    bool write(std::string_view name, std::string_view text) {
        return written(name, m_store.write(name, text));
    }

  private:
    KeptStore& m_store;
    std::set<std::string> m_failed;
};

}  // namespace tb::parents

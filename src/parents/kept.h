// What the game keeps on the device (the parents' settings and the child's progress), by the
// same rules on every front end: a text that is missing gives the defaults; one that cannot be
// read or is damaged is set aside under another name (settings.json.damaged-1), the defaults are
// used and one line is logged; a write that fails (a read-only or full disk) is logged once and
// play goes on with this session's values. Nothing leaves the device.
//
// The front end supplies the storage: files written new and renamed over the old on the
// desktop, the page's own storage on the web.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tb::parents {

class KeptStore {
  public:
    enum class Found : std::uint8_t { Missing, Read, Unreadable };

    virtual ~KeptStore() = default;
    // Reads the whole text kept under `name`.
    virtual Found read(std::string_view name, std::string& text) = 0;
    // Keeps `text` under `name` whole, or leaves the old text whole: never half of it.
    virtual bool write(std::string_view name, std::string_view text) = 0;
    // Moves the text kept under `name` to a name of its own; returns that name ("" if it
    // could not be moved).
    virtual std::string set_aside(std::string_view name) = 0;
    virtual void log(std::string_view line) = 0;
};

// Reads what is kept under `name` with `parse` (nothing: damaged), by the rules above.
template <class T>
T load_kept(KeptStore& store, std::string_view name,
            const std::function<std::optional<T>(std::string_view)>& parse) {
    std::string text;
    const KeptStore::Found found = store.read(name, text);
    if (found == KeptStore::Found::Missing) return T{};
    if (found == KeptStore::Found::Read)
        if (std::optional<T> value = parse(text)) return *value;
    const std::string aside = store.set_aside(name);
    store.log(std::string(name) +
              (found == KeptStore::Found::Read ? " is damaged" : " cannot be read") +
              (aside.empty() ? "" : ": kept aside as " + aside) + "; the defaults are used");
    return T{};
}

// Writes, and logs the first failure of each name only.
class KeptWriter {
  public:
    explicit KeptWriter(KeptStore& store) : m_store(store) {}
    bool write(std::string_view name, std::string_view text) {
        if (m_store.write(name, text)) return true;
        if (m_failed.insert(std::string(name)).second)
            m_store.log(std::string(name) +
                        " cannot be kept on this device; this session's choices still apply");
        return false;
    }

  private:
    KeptStore& m_store;
    std::set<std::string> m_failed;
};

}  // namespace tb::parents

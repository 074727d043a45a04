// The desktop's storage for what the game keeps: files in $XDG_DATA_HOME/tindlebox/ (by default
// ~/.local/share/tindlebox/), the folder made 0700 and its files 0600. A file is written whole
// under a new name of this writer's own (created afresh, never through a link), flushed to the
// disk and then renamed over the old one, so that a game stopped in the middle of a write
// (killed, a power cut) leaves the old file whole. Two games on one folder take turns: each
// change is read, merged and written holding an advisory lock (flock) on the folder.
#pragma once

#include <filesystem>
#include <functional>

#include "log.h"
#include "parents/kept.h"

namespace tb::desktop {

class FileStore final : public parents::KeptStore {
  public:
    // The folder of the game's files for the environment it runs in, as the XDG rules say: a
    // relative XDG_DATA_HOME is ignored; "" when HOME is not set or not a full path either.
    static std::filesystem::path default_folder();

    FileStore(std::filesystem::path folder, Log& log) : m_folder(std::move(folder)), m_log(log) {}

    Found read(std::string_view name, std::string& text) override;
    std::string write(std::string_view name, std::string_view text) override;
    std::string set_aside(std::string_view name) override;
    void log(std::string_view line) override { m_log.line(line); }
    // Holds the lock on the folder (made first if need be) while `body` runs.
    void exclusive(const std::function<void()>& body) override;

    const std::filesystem::path& folder() const { return m_folder; }
    // For tests: runs between the new file's flush and its rename.
    std::function<void()> before_rename;

  private:
    // Makes the folder and those above it that are missing, each 0700; "" or why not.
    std::string make_folder();

    std::filesystem::path m_folder;
    Log& m_log;
    bool m_locked = false;
    unsigned m_writes = 0;
};

}  // namespace tb::desktop

// The desktop's storage for what the game keeps: files in $XDG_DATA_HOME/tindlebox/ (by default
// ~/.local/share/tindlebox/). A file is written whole under a new name, flushed to the disk and
// then renamed over the old one, so that a game stopped in the middle of a write (killed, a
// power cut) leaves the old file whole.
#pragma once

#include <filesystem>
#include <functional>

#include "log.h"
#include "parents/kept.h"

namespace tb::desktop {

class FileStore final : public parents::KeptStore {
  public:
    // The folder of the game's files for the environment it runs in ("" when neither
    // XDG_DATA_HOME nor HOME is set).
    static std::filesystem::path default_folder();

    FileStore(std::filesystem::path folder, Log& log) : m_folder(std::move(folder)), m_log(log) {}

    Found read(std::string_view name, std::string& text) override;
    bool write(std::string_view name, std::string_view text) override;
    std::string set_aside(std::string_view name) override;
    void log(std::string_view line) override { m_log.line(line); }

    const std::filesystem::path& folder() const { return m_folder; }
    // For tests: runs between the new file's flush and its rename.
    std::function<void()> before_rename;

  private:
    std::filesystem::path m_folder;
    Log& m_log;
};

}  // namespace tb::desktop

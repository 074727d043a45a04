#include "file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "host/safe_file.h"

namespace tb::desktop {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargestKept = 4 * 1024 * 1024;  // more is no file of ours

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

fs::path FileStore::default_folder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / "tindlebox";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tindlebox";
    return {};
}

parents::KeptStore::Found FileStore::read(std::string_view name, std::string& text) {
    if (m_folder.empty()) return Found::Missing;
    const fs::path path = m_folder / name;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return Found::Missing;
    if (error) return Found::Unreadable;
    // A folder, a FIFO or a file too large for ours in its place is unreadable, found at once.
    host::FileBytes got =
        host::read_regular_file(path.string(), kLargestKept, host::EmptyFile::Allowed);
    if (!got.ok()) return Found::Unreadable;
    text = std::move(got.bytes);
    return Found::Read;
}

bool FileStore::write(std::string_view name, std::string_view text) {
    if (m_folder.empty()) return false;
    std::error_code error;
    fs::create_directories(m_folder, error);
    const fs::path path = m_folder / name;
    fs::path fresh = path;
    fresh += ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(fresh.c_str());
        return false;
    }
    if (before_rename) before_rename();
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    // The rename itself is on the disk once the folder is.
    if (const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string FileStore::set_aside(std::string_view name) {
    const fs::path path = m_folder / name;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        std::error_code error;
        if (fs::exists(aside, error) || error) continue;
        fs::rename(path, aside, error);
        return error ? std::string() : aside.filename().string();
    }
    return {};
}

}  // namespace tb::desktop

#include "file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "host/safe_file.h"

namespace tb::desktop {
namespace {

namespace fs = std::filesystem;

// What an error of the system means for a file the game keeps, in a few words.
std::string reason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "the folder may not be written to";
        case ENOTDIR:
            return "a file stands where a folder should be";
        default:
            return std::strerror(error);
    }
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A full path, as the XDG rules take one.
const char* full_path(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value == '/' ? value : nullptr;
}

}  // namespace

fs::path FileStore::default_folder() {
    if (const char* data = full_path("XDG_DATA_HOME")) return fs::path(data) / "tindlebox";
    if (const char* home = full_path("HOME"))
        return fs::path(home) / ".local" / "share" / "tindlebox";
    return {};
}

std::string FileStore::make_folder() {
    if (m_folder.empty()) return "there is no folder for it (HOME is not set, or not a full path)";
    fs::path made;
    for (const fs::path& part : m_folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        const int error = errno;
        struct stat there {};
        if (::stat(made.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) return reason(error);
    }
    struct stat folder {};
    if (::stat(m_folder.c_str(), &folder) != 0) return reason(errno);
    if (!S_ISDIR(folder.st_mode)) return reason(ENOTDIR);
    return {};
}

parents::KeptStore::Found FileStore::read(std::string_view name, std::string& text) {
    if (m_folder.empty()) return Found::Missing;
    const fs::path path = m_folder / name;
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Missing : Found::Unreadable;
    // A folder, a FIFO or a file too large for ours in its place is unreadable, found at once.
    host::FileBytes got =
        host::read_regular_file(path.string(), parents::kLargestKept, host::EmptyFile::Allowed);
    if (!got.ok())
        return got.problem == host::larger_than(parents::kLargestKept) ? Found::TooLarge
                                                                       : Found::Unreadable;
    text = std::move(got.bytes);
    return Found::Read;
}

void FileStore::exclusive(const std::function<void()>& body) {
    int folder = -1;
    if (make_folder().empty())
        folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder where locks are not taken (some network disks) is written to all the same.
    bool locked = false;
    if (folder >= 0) {
        int got = 0;
        while ((got = ::flock(folder, LOCK_EX)) != 0 && errno == EINTR) {
        }
        locked = got == 0;
    }
    m_locked = locked;
    body();
    m_locked = false;
    if (folder >= 0) ::close(folder);  // the lock goes with it
}

std::string FileStore::write(std::string_view name, std::string_view text) {
    if (std::string why = make_folder(); !why.empty()) return why;
    const fs::path path = m_folder / name;
    const std::string leftover = std::string(name) + ".new-";
    // Holding the lock, no other game is writing: a new file found is one left by a game
    // killed in the middle of its write.
    if (m_locked) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_folder, error))
            if (entry.path().filename().string().rfind(leftover, 0) == 0)
                ::unlink(entry.path().c_str());
    }
    fs::path fresh = path;
    fresh += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++m_writes);
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return reason(errno);
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    const int write_error = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : write_error;
        ::unlink(fresh.c_str());
        return reason(error);
    }
    if (before_rename) before_rename();
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        return reason(error);
    }
    // The rename itself is on the disk once the folder is.
    if (const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::string FileStore::set_aside(std::string_view name) {
    const fs::path path = m_folder / name;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        struct stat there {};
        if (::lstat(aside.c_str(), &there) == 0 || errno != ENOENT) continue;
        std::error_code error;
        fs::rename(path, aside, error);
        return error ? std::string() : aside.filename().string();
    }
    return {};
}

}  // namespace tb::desktop

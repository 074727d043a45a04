#include "host/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tb::host {
namespace {

// Reads from an open descriptor until its end, or until more than `limit` bytes have come.
FileBytes read_up_to(int fd, std::size_t limit, std::size_t expected) {
    FileBytes out;
    out.bytes.reserve(std::min(expected, limit));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            out.bytes.clear();
            out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            break;
        }
        if (out.bytes.size() + static_cast<std::size_t>(n) > limit) {
            out.bytes.clear();
            out.problem = larger_than(limit);
            break;
        }
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

std::string larger_than(std::size_t limit) {
    if (limit % kMiB == 0) return "is larger than " + std::to_string(limit / kMiB) + " MiB";
    return "is larger than " + std::to_string(limit) + " bytes";
}

namespace {

// The file opened for reading, or what is wrong with it (the descriptor then closed).
struct Opened {
    int fd = -1;
    std::size_t size = 0;
    std::string problem;
};

Opened open_regular_file(const std::string& path, std::size_t limit, EmptyFile empty) {
    Opened out;
    out.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out.fd < 0) {
        out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    struct stat st {};
    if (::fstat(out.fd, &st) != 0)
        out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (S_ISDIR(st.st_mode))
        out.problem = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode))
        out.problem = "is not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > limit)
        out.problem = larger_than(limit);
    else if (st.st_size == 0 && empty == EmptyFile::Refused)
        out.problem = "is empty";
    out.size = static_cast<std::size_t>(st.st_size);
    if (!out.problem.empty()) {
        ::close(out.fd);
        out.fd = -1;
    }
    return out;
}

}  // namespace

std::string file_problem(const std::string& path, std::size_t limit, EmptyFile empty) {
    const Opened file = open_regular_file(path, limit, empty);
    if (file.fd >= 0) ::close(file.fd);
    return file.problem;
}

FileBytes read_regular_file(const std::string& path, std::size_t limit, EmptyFile empty) {
    const Opened file = open_regular_file(path, limit, empty);
    if (file.fd < 0) return {{}, file.problem};
    // A regular file never blocks; the size is checked again as it is read, in case the file
    // grows or shrinks meanwhile.
    FileBytes out = read_up_to(file.fd, limit, file.size);
    ::close(file.fd);
    if (out.ok() && out.bytes.empty() && empty == EmptyFile::Refused) out.problem = "is empty";
    return out;
}

FileBytes read_standard_input(std::size_t limit) {
    return read_up_to(STDIN_FILENO, limit, 0);
}

}  // namespace tb::host

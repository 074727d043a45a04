// Reading a file the game is given (its content, a script, a picture, a recording) without
// letting the file stop the game: only a regular file is read, and only up to a size. The file
// is opened without waiting, so a FIFO or a device in its place is refused at once instead of
// blocking or being read until memory runs out; a folder is refused too. What is wrong is said
// in words that follow the file's name ("is a folder, not a file").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tb::host {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// The largest picture and recording files read: far more than any the game ships.
inline constexpr std::size_t kMaxPictureBytes = 16 * kMiB;
inline constexpr std::size_t kMaxRecordingBytes = 64 * kMiB;

enum class EmptyFile : std::uint8_t { Allowed, Refused };

struct FileBytes {
    std::string bytes;
    std::string problem;  // empty when the bytes were read
    bool ok() const { return problem.empty(); }
};

// The whole of a regular file of at most `limit` bytes.
FileBytes read_regular_file(const std::string& path, std::size_t limit,
                            EmptyFile empty = EmptyFile::Refused);

// What read_regular_file would find wrong with the file before reading it; empty if nothing.
std::string file_problem(const std::string& path, std::size_t limit,
                         EmptyFile empty = EmptyFile::Refused);

// Standard input up to its end, refused once it passes `limit` bytes.
FileBytes read_standard_input(std::size_t limit);

// "is larger than 32 MiB" for a limit of 32 MiB, in the words of the problems above.
std::string larger_than(std::size_t limit);

}  // namespace tb::host

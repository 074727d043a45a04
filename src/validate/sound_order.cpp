// Whether the sounds of each prompt follow one another with a breath between them, and how long
// a recording plays.
#include "validate/sound_order.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/safe_file.h"
#include "tap/prompts.h"

namespace tb::validate {
namespace {

std::string seconds(double s) {
    char text[24];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// A recording's bytes; none when it is not a regular file of a sane size.
std::vector<std::uint8_t> read_file(const std::string& path) {
    const host::FileBytes file = host::read_regular_file(path, host::kMaxRecordingBytes);
    return {file.bytes.begin(), file.bytes.end()};
}

std::uint32_t big_endian(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) << 24 | static_cast<std::uint32_t>(d[at + 1]) << 16 |
           static_cast<std::uint32_t>(d[at + 2]) << 8 | d[at + 3];
}

std::uint32_t little_endian(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + static_cast<std::size_t>(i)];
    return v;
}

std::optional<double> wav_seconds(const std::vector<std::uint8_t>& d) {
    std::uint32_t rate = 0, bytes_per_second = 0;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::uint32_t size = little_endian(d, at + 4, 4);
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && at + 24 <= d.size()) {
            rate = little_endian(d, at + 12, 4);
            bytes_per_second = little_endian(d, at + 16, 4);
        } else if (std::memcmp(&d[at], "data", 4) == 0) {
            if (rate == 0 || bytes_per_second == 0) return std::nullopt;
            const std::size_t have = std::min<std::size_t>(size, d.size() - at - 8);
            return static_cast<double>(have) / bytes_per_second;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// MPEG audio layer III: walks the frames, counting their samples.
std::optional<double> mp3_seconds(const std::vector<std::uint8_t>& d) {
    static constexpr std::array<int, 15> kRates1{0,   32,  40,  48,  56,  64,  80, 96,
                                                 112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kRates2{0,  8,  16, 24,  32,  40,  48, 56,
                                                 64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kHz1{44100, 48000, 32000};
    std::size_t at = 0;
    if (d.size() >= 10 && std::memcmp(d.data(), "ID3", 3) == 0) {
        at = 10 +
             ((d[6] & 0x7fu) << 21 | (d[7] & 0x7fu) << 14 | (d[8] & 0x7fu) << 7 | (d[9] & 0x7fu));
        if (d[5] & 0x10) at += 10;
    }
    std::uint64_t samples = 0, trim = 0;
    int hz = 0;
    bool first = true;
    while (at + 4 <= d.size()) {
        const std::uint32_t h = big_endian(d, at);
        const int version = static_cast<int>(h >> 19 & 3);  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int bitrate = static_cast<int>(h >> 12 & 15), rate = static_cast<int>(h >> 10 & 3);
        if ((h >> 21) != 0x7ff || version == 1 || (h >> 17 & 3) != 1 || bitrate == 0 ||
            bitrate == 15 || rate == 3)
            break;  // not a layer III frame: the end of the audio (or a tag after it)
        const bool mpeg1 = version == 3;
        hz = kHz1[static_cast<std::size_t>(rate)] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
        const int per_frame = mpeg1 ? 1152 : 576;
        const std::size_t length = static_cast<std::size_t>(
            (mpeg1 ? 144 : 72) * 1000 *
                (mpeg1 ? kRates1 : kRates2)[static_cast<std::size_t>(bitrate)] / hz +
            static_cast<int>(h >> 9 & 1));
        bool tag = false;
        if (first) {
            // The first frame may be the encoder's header instead of sound ("Xing" or "Info"),
            // holding the delay and padding the encoder added.
            const bool mono = (h >> 6 & 3) == 3;
            const std::size_t xing = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
            if (xing + 8 <= d.size() &&
                (std::memcmp(&d[xing], "Xing", 4) == 0 || std::memcmp(&d[xing], "Info", 4) == 0)) {
                tag = true;
                const std::uint32_t flags = big_endian(d, xing + 4);
                const std::size_t lame = xing + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) +
                                         (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
                if (lame + 24 <= d.size() && std::memcmp(&d[lame], "LAME", 4) == 0) {
                    const std::uint32_t v = static_cast<std::uint32_t>(d[lame + 21]) << 16 |
                                            static_cast<std::uint32_t>(d[lame + 22]) << 8 |
                                            d[lame + 23];
                    trim = (v >> 12) + (v & 0xfff);
                }
            }
            first = false;
        }
        if (!tag) samples += static_cast<std::uint64_t>(per_frame);
        at += length;
    }
    if (hz == 0 || samples == 0) return std::nullopt;
    return static_cast<double>(samples > trim ? samples - trim : 0) / hz;
}

}  // namespace

std::optional<double> recording_seconds(const std::string& path) {
    const std::vector<std::uint8_t> d = read_file(path);
    if (d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 &&
        std::memcmp(&d[8], "WAVE", 4) == 0)
        return wav_seconds(d);
    return mp3_seconds(d);
}

SoundLength recordings_in(const Content& content, const std::string& folder) {
    return [&content, folder](const std::string& sound) -> std::optional<double> {
        const auto it = content.sound_files.find(sound);
        if (it == content.sound_files.end()) return std::nullopt;
        return recording_seconds((std::filesystem::path(folder) / it->second).string());
    };
}

std::vector<std::string> check_sound_order(const Registry& registry, const Content& content,
                                           const SoundLength& length) {
    std::vector<std::string> problems;
    for (const Room& room : content.rooms)
        for (const Placement& p : room.instances) {
            const ObjectKind& kind = registry.at(p.kind);
            if (kind.behaviour != &tap::kPromptBehaviour) continue;
            const auto& prompt = *static_cast<const tap::Prompt*>(kind.row);
            double start = tap::kPromptWait / static_cast<double>(room.speed);
            for (int i = 0; i + 1 < prompt.count; ++i) {
                const std::string& sound =
                    registry.sounds().name(prompt.sounds[static_cast<std::size_t>(i)]);
                const std::string& next =
                    registry.sounds().name(prompt.sounds[static_cast<std::size_t>(i + 1)]);
                const double next_start = start + prompt.delays[static_cast<std::size_t>(i)] /
                                                      static_cast<double>(room.speed);
                const auto len = length(sound);
                if (!len) {
                    problems.push_back("room " + room.name + ": " + kind.name +
                                       ": no recording of " + sound + " to measure");
                } else if (start + *len + kSoundGap > next_start + 1e-9) {
                    problems.push_back("room " + room.name + ": " + kind.name + ": " + sound +
                                       " (" + seconds(*len) + ") ends at " + seconds(start + *len) +
                                       ", " + seconds(next_start - start - *len) + " before " +
                                       next + " starts at " + seconds(next_start) + " (needs " +
                                       seconds(kSoundGap) + ")");
                }
                start = next_start;
            }
        }
    return problems;
}

}  // namespace tb::validate

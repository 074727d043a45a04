#include "recording_file.h"

#include <SDL.h>
#include <mpg123.h>

#include <cstring>
#include <mutex>

#include "host/safe_file.h"

namespace tb::desktop {
namespace {

bool is_wav(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

// An ID3 tag ahead of the frames, or a frame's sync word at once.
bool is_mp3(std::string_view b) {
    if (b.substr(0, 3) == "ID3") return true;
    return b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xff &&
           (static_cast<unsigned char>(b[1]) & 0xe0) == 0xe0;
}

// The longest recording the game holds. Its voices and effects last a few seconds; a file that
// would decode to more (a tiny WAV at 1 Hz comes to hours at the output's rate) is refused before
// anything that long is made.
constexpr double kLongestSeconds = 120;

bool longer_than_the_longest(std::size_t frames, int from_rate) {
    return from_rate <= 0 || static_cast<double>(frames) / from_rate > kLongestSeconds;
}

constexpr const char* kTooLong = "cannot be played (longer than two minutes)";

// Samples of any format SDL knows made mono 16-bit at `rate`.
bool convert(SDL_AudioFormat format, int channels, int from_rate, const Uint8* data,
             std::size_t bytes, int rate, Samples& out, std::string& problem) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), from_rate,
                                        AUDIO_S16SYS, 1, rate);
    if (built < 0) {
        problem = std::string("cannot be played (") + SDL_GetError() + ")";
        return false;
    }
    const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    bytes -= bytes % frame;
    if (longer_than_the_longest(bytes / frame, from_rate)) {
        problem = kTooLong;
        return false;
    }
    if (bytes == 0) {
        out.clear();  // no sound: the caller says so
        return true;
    }
    if (built == 0) {
        out.resize(bytes / 2);
        std::memcpy(out.data(), data, out.size() * 2);
        return true;
    }
    if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32) / static_cast<std::size_t>(cvt.len_mult)) {
        problem = "cannot be played (too long)";
        return false;
    }
    std::vector<Uint8> work(bytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        problem = std::string("cannot be played (") + SDL_GetError() + ")";
        return false;
    }
    out.resize(static_cast<std::size_t>(cvt.len_cvt) / 2);
    std::memcpy(out.data(), work.data(), out.size() * 2);
    return true;
}

bool decode_wav(std::string_view bytes, int rate, Samples& out, std::string& problem) {
    SDL_AudioSpec layout;  // the samples as the file holds them
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                        &layout, &data, &length)) {
        problem = std::string("cannot be played (") + SDL_GetError() + ")";
        return false;
    }
    const bool ok =
        convert(layout.format, layout.channels, layout.freq, data, length, rate, out, problem);
    SDL_FreeWAV(data);
    return ok;
}

// The frames decoded to mono 16-bit samples at the recording's own rate, without the encoder's
// delay and padding where the file tells them (lame's header does).
bool decode_mp3(std::string_view bytes, int rate, Samples& out, std::string& problem) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) {
        problem = std::string("cannot be decoded (") + mpg123_plain_strerror(error) + ")";
        return false;
    }
    mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_MONO_MIX, 0);
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (std::size_t i = 0; i < rate_count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO, MPG123_ENC_SIGNED_16);

    Samples pcm;
    long from_rate = 0;
    bool rate_changed = false, too_long = false;
    bool ok = mpg123_open_feed(h) == MPG123_OK &&
              mpg123_feed(h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ==
                  MPG123_OK;
    while (ok) {
        std::int16_t block[8192];
        std::size_t done = 0;
        const int r = mpg123_read(h, block, sizeof block, &done);
        pcm.insert(pcm.end(), block, block + done / sizeof(std::int16_t));
        if (from_rate > 0 && longer_than_the_longest(pcm.size(), static_cast<int>(from_rate))) {
            too_long = true;
            break;
        }
        if (r == MPG123_NEW_FORMAT) {
            int channels = 0, encoding = 0;
            long now_rate = 0;
            mpg123_getformat(h, &now_rate, &channels, &encoding);
            // One rate for the whole recording: frames at another rate partway through would
            // play at the wrong speed.
            if (from_rate > 0 && now_rate != from_rate) {
                rate_changed = true;
                break;
            }
            from_rate = now_rate;
            // The length lame's header tells, so that the samples are not copied as they grow.
            if (const off_t length = mpg123_length(h); length > 0 && length < (off_t{1} << 26))
                pcm.reserve(static_cast<std::size_t>(length));
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;  // all that was fed is decoded
        } else if (r != MPG123_OK) {
            ok = false;
        }
    }
    if (!ok) problem = std::string("cannot be decoded (") + mpg123_strerror(h) + ")";
    mpg123_delete(h);
    if (!ok) return false;
    if (rate_changed) {
        problem = "cannot be played (its sample rate changes partway through)";
        return false;
    }
    if (too_long) {
        problem = kTooLong;
        return false;
    }
    if (pcm.empty() || from_rate <= 0) {
        problem = "cannot be played (no MP3 frames in it)";
        return false;
    }
    if (from_rate == rate) {
        out = std::move(pcm);
        return true;
    }
    return convert(AUDIO_S16SYS, 1, static_cast<int>(from_rate),
                   reinterpret_cast<const Uint8*>(pcm.data()), pcm.size() * sizeof(std::int16_t),
                   rate, out, problem);
}

}  // namespace

bool decode_recording(std::string_view bytes, int rate, Samples& out, std::string& problem) {
    out.clear();
    bool ok = false;
    if (is_wav(bytes))
        ok = decode_wav(bytes, rate, out, problem);
    else if (is_mp3(bytes))
        ok = decode_mp3(bytes, rate, out, problem);
    else
        problem = "cannot be played (not an MP3 or WAV recording)";
    if (ok && out.empty()) {
        problem = "cannot be played (no sound in it)";
        ok = false;
    }
    if (!ok) out.clear();
    out.shrink_to_fit();
    return ok;
}

bool load_recording(const std::filesystem::path& file, int rate, Samples& out,
                    std::string& problem) {
    const host::FileBytes read = host::read_regular_file(file.string(), host::kMaxRecordingBytes);
    if (!read.ok()) {
        problem = read.problem;
        return false;
    }
    return decode_recording(read.bytes, rate, out, problem);
}

}  // namespace tb::desktop

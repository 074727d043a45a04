#include "bitmap_size.h"

#include <algorithm>

namespace tb::desktop {
namespace {

// The bytes at `at` of the header, read as numbers; false past its end.
class Header {
  public:
    explicit Header(std::string_view bytes) : m_bytes(bytes) {}
    bool has(std::size_t at, std::size_t n) const {
        return at <= m_bytes.size() && n <= m_bytes.size() - at;
    }
    std::uint32_t byte(std::size_t at) const { return static_cast<std::uint8_t>(m_bytes[at]); }
    std::uint32_t big16(std::size_t at) const { return byte(at) << 8 | byte(at + 1); }
    std::uint32_t big32(std::size_t at) const { return big16(at) << 16 | big16(at + 2); }
    std::uint32_t little16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t little24(std::size_t at) const { return little16(at) | byte(at + 2) << 16; }
    std::uint32_t little32(std::size_t at) const { return little16(at) | little16(at + 2) << 16; }
    bool starts(std::size_t at, std::string_view s) const {
        return has(at, s.size()) && m_bytes.substr(at, s.size()) == s;
    }
    std::size_t size() const { return m_bytes.size(); }

  private:
    std::string_view m_bytes;
};

std::optional<BitmapSize> png(const Header& h) {
    // The signature, then the IHDR chunk first: its length, its name, the width and height.
    if (!h.has(8, 24) || !h.starts(12, "IHDR")) return std::nullopt;
    return BitmapSize{"PNG", h.big32(16), h.big32(20)};
}

std::optional<BitmapSize> jpeg(const Header& h) {
    // Segment after segment to the first start of frame, which holds the height and width.
    std::size_t at = 2;
    while (h.has(at, 4)) {
        if (h.byte(at) != 0xff) return std::nullopt;
        const std::uint32_t marker = h.byte(at + 1);
        if (marker == 0xff) {  // fill
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // no frame before the data
        const std::uint32_t length = h.big16(at + 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (!h.has(at + 4, 5)) return std::nullopt;
            return BitmapSize{"JPEG", h.big16(at + 7), h.big16(at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<BitmapSize> gif(const Header& h) {
    // The screen's size, and that of the first image, which may be larger.
    if (!h.has(6, 7)) return std::nullopt;
    BitmapSize size{"GIF", h.little16(6), h.little16(8)};
    std::size_t at = 13;
    if (h.byte(10) & 0x80) at += 3u << ((h.byte(10) & 7) + 1);
    while (h.has(at, 1)) {
        const std::uint32_t block = h.byte(at);
        if (block == 0x2c) {  // the first image
            if (!h.has(at, 9)) return std::nullopt;
            size.width = std::max<std::uint64_t>(size.width, h.little16(at + 5));
            size.height = std::max<std::uint64_t>(size.height, h.little16(at + 7));
            return size;
        }
        if (block != 0x21 || !h.has(at, 2)) return std::nullopt;  // only extensions come before
        at += 2;
        while (h.has(at, 1) && h.byte(at) != 0) at += 1 + h.byte(at);
        ++at;
    }
    return std::nullopt;
}

std::optional<BitmapSize> bmp(const Header& h) {
    if (!h.has(14, 4)) return std::nullopt;
    const std::uint32_t header = h.little32(14);
    if (header == 12) {  // the first version's header
        if (!h.has(18, 4)) return std::nullopt;
        return BitmapSize{"BMP", h.little16(18), h.little16(20)};
    }
    if (!h.has(18, 8)) return std::nullopt;
    // A height below 0 is a bitmap from the top down.
    const auto width = static_cast<std::int32_t>(h.little32(18));
    const auto height = static_cast<std::int32_t>(h.little32(22));
    auto magnitude = [](std::int32_t v) {
        return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                     : static_cast<std::uint64_t>(v);
    };
    return BitmapSize{"BMP", magnitude(width), magnitude(height)};
}

std::optional<BitmapSize> webp(const Header& h) {
    if (h.starts(12, "VP8X") && h.has(24, 6))
        return BitmapSize{"WebP", h.little24(24) + std::uint64_t{1},
                          h.little24(27) + std::uint64_t{1}};
    if (h.starts(12, "VP8L") && h.has(20, 5) && h.byte(20) == 0x2f) {
        const std::uint32_t bits = h.little32(21);
        return BitmapSize{"WebP", (bits & 0x3fff) + std::uint64_t{1},
                          ((bits >> 14) & 0x3fff) + std::uint64_t{1}};
    }
    if (h.starts(12, "VP8 ") && h.has(23, 7) && h.byte(23) == 0x9d && h.byte(24) == 0x01 &&
        h.byte(25) == 0x2a)
        return BitmapSize{"WebP", h.little16(26) & 0x3fffu, h.little16(28) & 0x3fffu};
    return std::nullopt;
}

}  // namespace

std::optional<BitmapSize> bitmap_size(std::string_view bytes, std::string& why) {
    const Header h(bytes);
    std::optional<BitmapSize> size;
    const char* kind = nullptr;
    if (h.starts(0, "\x89PNG\r\n\x1a\n")) {
        kind = "PNG";
        size = png(h);
    } else if (h.starts(0, "\xff\xd8")) {
        kind = "JPEG";
        size = jpeg(h);
    } else if (h.starts(0, "GIF87a") || h.starts(0, "GIF89a")) {
        kind = "GIF";
        size = gif(h);
    } else if (h.starts(0, "BM")) {
        kind = "BMP";
        size = bmp(h);
    } else if (h.starts(0, "RIFF") && h.starts(8, "WEBP")) {
        kind = "WebP";
        size = webp(h);
    } else {
        why = "not a PNG, JPEG, GIF, BMP or WebP";
        return std::nullopt;
    }
    if (!size) why = std::string("a ") + kind + " whose header gives no size";
    return size;
}

std::optional<std::string> bitmap_refusal(std::string_view bytes) {
    std::string why;
    const std::optional<BitmapSize> size = bitmap_size(bytes, why);
    if (!size) return why;
    if (size->width == 0 || size->height == 0)
        return std::string("a ") + size->kind + " of no size";
    // Both sides are below 2^32, so their product cannot wrap.
    if (size->width * size->height > kMaxBitmapPixels)
        return std::string("a ") + size->kind + " of " + std::to_string(size->width) + "x" +
               std::to_string(size->height) + ", over the " + std::to_string(kMaxBitmapPixels) +
               " pixels a picture may have";
    return std::nullopt;
}

}  // namespace tb::desktop

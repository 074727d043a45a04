#include "log.h"

#include <cstdio>

namespace tb::desktop {

void Log::line(std::string_view text) {
    std::fprintf(stderr, "tindlebox: %.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::once(const std::string& key, std::string_view text) {
    if (m_told.insert(key).second) line(text);
}

}  // namespace tb::desktop

#include "log.h"

namespace tb::desktop {

void Log::line(std::string_view text) {
    m_out << "tindlebox: " << text << std::endl;
}

void Log::once(const std::string& key, std::string_view text) {
    if (m_told.insert(key).second) line(text);
}

}  // namespace tb::desktop

#include "log.h"

#include <cstdio>
#include <ostream>

namespace tb::desktop {

void Log::line(std::string_view text) {
    const std::lock_guard hold(m_lock);
    if (m_out) {
        *m_out << "tindlebox: " << text << std::endl;
        return;
    }
    std::string whole = "tindlebox: ";
    whole.append(text).push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

void Log::once(const std::string& key, std::string_view text) {
    {
        const std::lock_guard hold(m_lock);
        if (!m_told.insert(key).second) return;
    }
    line(text);
}

}  // namespace tb::desktop

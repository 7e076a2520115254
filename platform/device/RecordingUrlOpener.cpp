/*
 * Records accepted URLs in place of opening them.
 */
#include "platform/device/RecordingUrlOpener.h"

#include "platform/core/Log.h"

namespace th {

bool RecordingUrlOpener::OpenUrl(std::string_view i_Url) {
    // A refused URL is logged by CheckUrl and never reaches the list, so Opened() holds accepted
    // ones only.
    if (!CheckUrl(i_Url)) return false;
    Log::Info("url opener: would open '", i_Url, "'");
    std::lock_guard lock(m_Mutex);
    m_Opened.emplace_back(i_Url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
    std::lock_guard lock(m_Mutex);
    return m_Opened;
}

} // namespace th

#pragma once
#include "platform/device/IUrlOpener.h"

#include <mutex>
#include <string>
#include <vector>

namespace th {

/// Opens nothing: records each URL it would have opened, after the same checks as the desktop opener.
/// For tests. Thread-safe.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool OpenUrl(std::string_view i_Url) override;
    /// The accepted URLs, oldest first.
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Opened;
};

} // namespace th

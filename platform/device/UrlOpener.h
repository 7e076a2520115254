#pragma once
#include "platform/device/IUrlOpener.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace th {

/// The desktop opener: starts "xdg-open <url>" with posix_spawnp, no shell involved; the URL is one
/// argument of one program. Finished openers are reaped at the next call and at destruction.
/// Thread-safe.
class UrlOpener final : public IUrlOpener {
public:
    /// i_Command is the program and its leading arguments; the URL is appended as the last argument.
    explicit UrlOpener(std::vector<std::string> i_Command = {"xdg-open"});
    /// Reaps openers that have finished; ones still running are left to the system.
    ~UrlOpener() override;

    bool OpenUrl(std::string_view i_Url) override;

    /// Waits until every opener started so far has exited; true when each exited with status 0.
    /// For tests and orderly shutdown.
    bool WaitForOpeners();

private:
    void ReapFinished();

    std::vector<std::string> m_Command;
    std::mutex m_Mutex;
    std::vector<pid_t> m_Running;
};

} // namespace th

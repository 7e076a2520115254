/*
 * Starts one child process per URL and remembers its pid until the child is reaped. OpenUrl clears
 * out finished children before it spawns, while WaitForOpeners blocks on the rest; both work on
 * the same pid list under one mutex.
 */
#include "platform/device/UrlOpener.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace th {

UrlOpener::UrlOpener(std::vector<std::string> i_Command) : m_Command(std::move(i_Command)) {}

UrlOpener::~UrlOpener() {
    std::lock_guard lock(m_Mutex);
    ReapFinished();
}

void UrlOpener::ReapFinished() {
    std::erase_if(m_Running, [](pid_t i_Pid) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so that pid stays; a reaped
        // child or an error drops it from the list.
        return waitpid(i_Pid, &status, WNOHANG) != 0;
    });
}

bool UrlOpener::OpenUrl(std::string_view i_Url) {
    if (!CheckUrl(i_Url)) return false;
    if (m_Command.empty()) {
        Log::Warning("url opener: no opener program is set");
        return false;
    }
    const std::string url(i_Url);
    std::vector<char*> argv;
    for (std::string& part : m_Command) argv.push_back(part.data());
    argv.push_back(const_cast<char*>(url.c_str()));
    argv.push_back(nullptr);

    std::lock_guard lock(m_Mutex);
    ReapFinished();
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below is built from rc and not
    // from errno.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("url opener: cannot start '", m_Command[0], "': ", std::strerror(rc));
        return false;
    }
    m_Running.push_back(pid);
    return true;
}

bool UrlOpener::WaitForOpeners() {
    std::lock_guard lock(m_Mutex);
    bool allOk = true;
    for (pid_t pid : m_Running) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) allOk = false;
    }
    m_Running.clear();
    return allOk;
}

} // namespace th

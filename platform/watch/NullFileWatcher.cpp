// A platform without file-change notifications (the browser): nothing is ever reported.
#include "platform/watch/FileWatcher.h"

namespace th {

namespace {

class NullFileWatcher : public FileWatcher {
public:
    bool WatchFolder(const std::filesystem::path&) override { return false; }
    std::vector<std::filesystem::path> TakeChanges() override { return {}; }
    const std::string& Problem() const override { return m_Problem; }
    bool Reports() const override { return false; }

private:
    std::string m_Problem = "this platform does not report file changes";
};

} // namespace

std::unique_ptr<FileWatcher> FileWatcher::Create() { return std::make_unique<NullFileWatcher>(); }

} // namespace th

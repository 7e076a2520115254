/*
 * Parses queued JSON files on a few workers while the main thread builds from earlier ones. Add
 * records an entry and queues its path, Start wakes the workers, Step fills entries in, and Take
 * hands a result over once. Entries and queue are shared under one mutex, which is not held while
 * a file is parsed.
 */
#include "platform/assets/DocumentPrefetch.h"

#include <algorithm>
#include <thread>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/BackgroundWork.h"

namespace th {

DocumentPrefetch::DocumentPrefetch() {
    if (!BackgroundWork::OwnThread()) return; // the main thread parses them as it takes them
    // A core for the main thread's building; a few workers are enough for a configuration's files.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores - 1, 3u); ++i)
        m_Workers.push_back(std::make_unique<BackgroundWork>([this] { Step(); }));
}

DocumentPrefetch::~DocumentPrefetch() {
    {
        // Emptying the queue ends each Step after the file in hand. The lock is let go before the
        // workers are destroyed, since a running Step needs it to finish.
        std::lock_guard lock(m_Mutex);
        m_Queue.clear();
    }
    m_Workers.clear();
}

void DocumentPrefetch::Add(const std::string& i_Path, std::filesystem::path i_File) {
    std::lock_guard lock(m_Mutex);
    if (m_Entries.count(i_Path)) return;
    Entry& e = m_Entries[i_Path];
    e.File = std::move(i_File);
    e.Id = ++m_NextId;
    m_Queue.push_back(i_Path);
}

void DocumentPrefetch::Start() {
    for (auto& w : m_Workers) w->Wake();
}

void DocumentPrefetch::Step() {
    for (;;) {
        std::string path;
        std::filesystem::path file;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Queue.empty()) return;
            path = std::move(m_Queue.front());
            m_Queue.pop_front();
            auto it = m_Entries.find(path);
            // Take and Drop erase the entry but leave its path queued, so a path may turn up here
            // without an entry, or twice after being added again.
            if (it == m_Entries.end() || it->second.Started) continue;
            it->second.Started = true;
            file = it->second.File;
            id = it->second.Id;
        }
        Json doc;
        std::string error;
        try {
            doc = ReadJsonFile(file, path);
        } catch (const AssetError& e) { error = e.what(); }
        {
            std::lock_guard lock(m_Mutex);
            // Dropped meanwhile (and perhaps queued again): this reading is nobody's.
            auto it = m_Entries.find(path);
            if (it == m_Entries.end() || it->second.Id != id) continue;
            it->second.Doc = std::move(doc);
            it->second.Error = std::move(error);
            it->second.Done = true;
        }
        m_Ready.notify_all();
    }
}

std::optional<Json> DocumentPrefetch::Take(const std::string& i_Path) {
    std::unique_lock lock(m_Mutex);
    auto it = m_Entries.find(i_Path);
    if (it == m_Entries.end()) return std::nullopt;
    if (!it->second.Started) {
        // No worker has it yet: parsing it here is sooner than waiting for one.
        const std::filesystem::path file = it->second.File;
        m_Entries.erase(it);
        lock.unlock();
        return ReadJsonFile(file, i_Path);
    }
    // The iterator stays good while waiting: adding to a map moves nothing, and entries are erased
    // only by Take and Drop, on the thread that waits here.
    m_Ready.wait(lock, [&] { return it->second.Done; });
    Entry taken = std::move(it->second);
    m_Entries.erase(it);
    lock.unlock();
    if (!taken.Error.empty()) throw AssetError(taken.Error);
    return std::move(taken.Doc);
}

void DocumentPrefetch::Drop(const std::string& i_Path) {
    std::lock_guard lock(m_Mutex);
    m_Entries.erase(i_Path);
}

} // namespace th

#pragma once
// Data files read and parsed apart from the main thread ahead of their loads: the templates a
// configuration names one after another are parsed a few at a time while the main thread builds
// the ones before. A document is taken once; the main thread parses one no worker has started
// (where background work has no threads of its own, every one). Main thread, but for the workers.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Reflection.h"

namespace th {

class BackgroundWork;

class DocumentPrefetch {
public:
    DocumentPrefetch();
    ~DocumentPrefetch();
    DocumentPrefetch(const DocumentPrefetch&) = delete;
    DocumentPrefetch& operator=(const DocumentPrefetch&) = delete;

    /// Queues a file (i_Path, the asset path its messages name) unless it is queued already.
    void Add(const std::string& i_Path, std::filesystem::path i_File);
    /// Starts the workers on what is queued.
    void Start();
    /// The document of a queued path, waiting for its worker or parsing it here; throws the
    /// AssetError reading it gave. Nothing for a path not queued.
    std::optional<Json> Take(const std::string& i_Path);
    /// Forgets a queued path (a load that did not take it reads the file afresh).
    void Drop(const std::string& i_Path);

private:
    struct Entry {
        std::filesystem::path File;
        std::uint64_t Id = 0;
        bool Started = false, Done = false;
        Json Doc;
        std::string Error;
    };
    void Step();

    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::map<std::string, Entry> m_Entries;
    std::deque<std::string> m_Queue;
    std::uint64_t m_NextId = 0;
    std::vector<std::unique_ptr<BackgroundWork>> m_Workers; // last: they stop before the rest goes
};

} // namespace th

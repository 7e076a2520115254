#pragma once
// A remote-config client over a JSON document: a file, or an http/https URL. It stands in for the
// Firebase client: once every manager exists it raises the Firebase-ready signal, and the remote
// settings manager's fetch then reads the document into the stored parameters.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "kit/remoteconfig/FirebaseRemoteConfigUpdatedEvent.h"
#include "platform/assets/Reflection.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Component.h"

namespace th {
class HttpClient;
}

namespace VelmoraSDKSlim {

class FirebaseRemoteConfigBase;

/// The document is one JSON object whose members are parameter keys ({"MaxContinueAmount": 4}).
/// A member of a known key and the right kind is written through the parameter's Value; a member
/// of the wrong kind is skipped with a warning; unknown members are ignored. A document that is
/// missing, unreadable, larger than k_MaxDocumentBytes or not a JSON object changes nothing, and
/// is reported. Files are read as background work (only a regular file: a FIFO or a device
/// is refused), URLs are fetched by the HTTP client; the result is applied, and the
/// completion called, on the main thread in this component's per-frame step. Main thread only,
/// except the internal hand-off.
class RemoteConfigSource : public th::Component {
public:
    /// Largest document read, in bytes (Firebase's own limit for a template); a larger one fails
    /// the fetch.
    static constexpr std::size_t k_MaxDocumentBytes = 1u << 20;

    /// A regular file's path (a leading "file://" is allowed), or an http:// or https:// URL.
    /// Empty: the component does nothing at all.
    std::string Source;
    /// Bound on one HTTP request, connecting included.
    float RequestTimeoutSeconds = 10;

    RemoteConfigSource();
    ~RemoteConfigSource() override;

    /// Attaches itself to the remote settings manager's parameters and raises
    /// AnalyticsSignals::OnFirebaseInitializedEvent, the analytics manager's Firebase-ready signal
    /// (when Source is set).
    void Start() override;
    /// Applies the documents that have arrived and calls their completions.
    void Update() override;
    void OnDestroy() override;

    /// Starts reading Source for i_Config; i_Done(true) follows on the main thread when a stored
    /// value changed, i_Done(false) otherwise (also on every failure, which is logged).
    void Fetch(FirebaseRemoteConfigBase& i_Config, FirebaseRemoteConfigUpdatedEvent i_Done);
    /// Drops the fetches still pending for i_Config (it is going away); their completions never run.
    void Forget(const FirebaseRemoteConfigBase& i_Config);
    /// Fetches not yet completed.
    std::size_t PendingCount() const { return m_Pending.size(); }
    /// Blocks until every pending fetch has its document or failure in hand (its completion still
    /// waits for the next per-frame step). For tests and tools; true unless i_Timeout ran out.
    bool WaitForPendingFetches(std::chrono::milliseconds i_Timeout);

    /// Writes the document's known members into i_Config; true when a stored value changed.
    /// i_Origin names the document in warnings. Bad documents are logged and change nothing.
    static bool Apply(FirebaseRemoteConfigBase& i_Config, std::string_view i_Document,
                      std::string_view i_Origin);

    static void Reflect(th::Reflector<RemoteConfigSource>& r) {
        r.Field("Source", &RemoteConfigSource::Source)
            .Field("RequestTimeoutSeconds", &RemoteConfigSource::RequestTimeoutSeconds);
    }

private:
    // Filled once, by the main thread (file) or the HTTP worker; read by the main thread.
    struct Result {
        std::mutex Mutex;
        std::condition_variable Ready;
        bool IsReady = false;
        bool IsFailed = false;
        std::string Document;
        std::string Error;
        void Set(bool i_Failed, std::string i_Document, std::string i_Error);
    };
    struct PendingFetch {
        FirebaseRemoteConfigBase* Config;
        FirebaseRemoteConfigUpdatedEvent Done;
        std::shared_ptr<Result> Outcome;
    };
    static bool IsUrl(std::string_view i_Source);
    void JoinFileReaders();

    std::vector<PendingFetch> m_Pending;
    std::unique_ptr<th::HttpClient> m_Http;
    std::vector<std::unique_ptr<th::BackgroundWork>> m_FileReaders;
};

} // namespace VelmoraSDKSlim

#pragma once
// One HTTP GET whose answer the main thread picks up when it is there: a routine waits on IsDone()
// with a th::WaitUntil, so no frame ever blocks on the network.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/device/HttpClient.h"

namespace th {

class HttpRequest {
public:
    /// Queues a GET of i_Url on i_Client. The request outlives the client's completion, so the
    /// caller may drop it (or the client, which cancels it) at any time.
    /// Work on the answer that must not cost a frame (decoding, writing a file): it runs on the
    /// client's worker thread before the request turns done, and may change the response (free a
    /// body it has used).
    using WorkerStep = std::function<void(HttpResponse&)>;

    static std::shared_ptr<HttpRequest>
    Get(HttpClient& i_Client, std::string i_Url,
        std::chrono::milliseconds i_Timeout = HttpClient::k_DefaultTimeout,
        std::size_t i_MaxBodyBytes = HttpClient::k_DefaultMaxBodyBytes, WorkerStep i_OnWorker = {});

    const std::string& Url() const { return m_Url; }
    /// True once the answer (or the failure) has arrived. Any thread.
    bool IsDone() const;
    /// The outcome; only valid once IsDone() has returned true on this thread.
    const HttpResponse& Response() const { return m_Response; }
    /// Blocks until done or i_Timeout has passed; true when done. For tests and orderly shutdown.
    bool WaitUntilDone(std::chrono::milliseconds i_Timeout) const;

    explicit HttpRequest(std::string i_Url) : m_Url(std::move(i_Url)) {}

private:
    void Finish(HttpResponse i_Response);

    const std::string m_Url;
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Done;
    bool m_IsDone = false;
    HttpResponse m_Response;
};

} // namespace th

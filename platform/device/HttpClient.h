#pragma once
#include "platform/device/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace th {

/// HTTP and HTTPS GET requests (libcurl, in a module opened at the first request), performed one after another on the client's own worker
/// thread (in the browser: the browser's fetch, completing on the main thread between frames). Each request gets exactly one completion, called on the worker thread: hand its result to
/// the main thread yourself. Redirects are followed (http and https only, at most 5).
/// Get() is thread-safe. Destruction aborts the transfer in progress and completes every request not
/// yet done with Error "cancelled", on the worker thread, before it returns.
class HttpClient {
public:
    using Completion = std::function<void(HttpResponse)>;
    static constexpr std::chrono::milliseconds k_DefaultTimeout{10000};
    /// Largest body taken unless the request says otherwise; a longer one fails the request.
    static constexpr std::size_t k_DefaultMaxBodyBytes = 64u << 20;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a GET of i_Url. i_Timeout bounds the whole transfer, connecting included; a body
    /// longer than i_MaxBodyBytes stops the transfer, which fails with an Error that says so.
    void Get(std::string i_Url, Completion i_Done, std::chrono::milliseconds i_Timeout = k_DefaultTimeout,
             std::size_t i_MaxBodyBytes = k_DefaultMaxBodyBytes);

private:
    struct Request {
        std::string Url;
        Completion Done;
        std::chrono::milliseconds Timeout;
        std::size_t MaxBodyBytes;
    };
    void Run();
    static void Complete(Request& i_Request, HttpResponse i_Response);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Request> m_Queue;
    bool m_Stopping = false;
    std::atomic<bool> m_Abort{false};
    std::thread m_Worker;
    void* m_Live = nullptr; // the browser build's transfers in flight (it has no worker)
};

} // namespace th

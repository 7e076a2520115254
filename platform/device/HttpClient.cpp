/*
 * Runs queued GET requests one at a time on a worker thread. Get adds to m_Queue under m_Mutex and
 * wakes Run, which takes the oldest request, lets Perform drive libcurl and hands the response to
 * Complete. Two flags end the work: m_Stopping, guarded by the mutex, turns waiting requests into
 * cancelled ones, and the atomic m_Abort reaches into a running transfer.
 */
#include "platform/device/HttpClient.h"

#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"

#include <curl/curl.h>

#include <exception>

namespace th {

namespace {
// curl_global_init is meant to run once per process, however many clients are made.
std::once_flag g_CurlInit;

struct Body {
    std::vector<uint8_t>& Bytes;
    std::size_t Max;
    bool TooLong = false;
};

size_t OnBody(char* i_Data, size_t i_Size, size_t i_Count, void* i_Body) {
    auto* body = static_cast<Body*>(i_Body);
    const size_t n = i_Size * i_Count;
    // Subtracting cannot wrap, as the stored size never exceeds Max, while adding n could
    // overflow. With Max 100 and 90 bytes stored, a chunk of 10 fits and one of 11 stops the
    // transfer.
    if (n > body->Max - body->Bytes.size()) {
        body->TooLong = true;
        return 0; // curl stops the transfer
    }
    body->Bytes.insert(body->Bytes.end(), reinterpret_cast<uint8_t*>(i_Data),
                       reinterpret_cast<uint8_t*>(i_Data) + n);
    return n;
}

int OnProgress(void* i_Abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<std::atomic<bool>*>(i_Abort)->load() ? 1 : 0;
}
} // namespace

HttpClient::HttpClient() {
    std::call_once(g_CurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_Mutex);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        m_Stopping = true;
    }
    m_Abort = true;
    m_Wake.notify_all();
    // Waits until the queue is drained. A completion must therefore not destroy the client, as the
    // worker would join itself.
    m_Worker.join();
}

void HttpClient::Get(std::string i_Url, Completion i_Done, std::chrono::milliseconds i_Timeout,
                     std::size_t i_MaxBodyBytes) {
    {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back({std::move(i_Url), std::move(i_Done), i_Timeout, i_MaxBodyBytes});
    }
    m_Wake.notify_one();
}

void HttpClient::Complete(Request& i_Request, HttpResponse i_Response) {
    // Calling an empty std::function would throw, so a request without a completion ends here.
    if (!i_Request.Done) return;
    HookGuard::Run("completion of an HTTP request", nullptr, [&] { i_Request.Done(std::move(i_Response)); });
}

void HttpClient::Run() {
    CURL* curl = curl_easy_init();
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        // Waking with an empty queue means stopping. While requests remain the loop goes on, so
        // they still get their completions.
        if (m_Queue.empty()) break;
        Request request = std::move(m_Queue.front());
        m_Queue.pop_front();
        const bool cancelled = m_Stopping;
        // Released during the transfer and the completion, so other threads can queue requests
        // meanwhile and a completion may call Get itself.
        lock.unlock();
        HttpResponse response;
        if (cancelled)
            response.Error = "cancelled";
        else if (!curl)
            response.Error = "cannot start libcurl";
        else
            response = Perform(curl, request);
        Complete(request, std::move(response));
        lock.lock();
    }
    lock.unlock();
    if (curl) curl_easy_cleanup(curl);
}

HttpResponse HttpClient::Perform(void* i_Curl, const Request& i_Request) {
    CURL* curl = static_cast<CURL*>(i_Curl);
    // Clears the previous request's options but keeps live connections, so requests to the same
    // host can reuse them.
    curl_easy_reset(curl);
    HttpResponse response;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, i_Request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // signals are not thread-safe
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(i_Request.Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    Body body{response.Body, i_Request.MaxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Refuses early when the server announces too large a size; OnBody covers bodies whose length
    // is not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_Request.MaxBodyBytes));
    // Progress calls are off by default, and without them OnProgress would never see m_Abort.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_Abort);

    const CURLcode rc = curl_easy_perform(curl);
    // An HTTP error status is not a curl failure: a 404 leaves Error empty and shows in Status
    // alone.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    // Tested first, because OnBody's refusal reaches rc as a general write error. This branch also
    // drops the partial body; after a timeout or a cancel, Body may still hold the bytes received
    // so far.
    if (body.TooLong || rc == CURLE_FILESIZE_EXCEEDED) {
        response.Error = "the response is longer than " + std::to_string(i_Request.MaxBodyBytes) + " bytes";
        response.Body.clear();
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.Error = "cancelled";
    } else if (rc != CURLE_OK) {
        response.Error = error[0] ? error : curl_easy_strerror(rc);
    }
    if (!response.Error.empty()) Log::Warning("http: GET '", i_Request.Url, "' failed: ", response.Error);
    return response;
}

} // namespace th

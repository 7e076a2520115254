/*
 * Get() puts requests on a queue that one worker thread empties in order, so completions arrive in
 * the order of the calls. The mutex guards the queue and m_Stopping, while m_Abort is atomic
 * because the running transfer reads it without the mutex. On destruction the worker still walks
 * the whole queue, answering what is left with an error, and is then joined.
 */
#include "platform/device/HttpClient.h"

// The program's side of the client: the queue and its worker; the transfers are the HTTP module's
// (HttpTransferModule.h), opened by the first request a worker performs.
#include "platform/core/HookGuard.h"
#include "platform/core/LoadableModule.h"
#include "platform/core/Log.h"
#include "platform/device/HttpTransferModule.h"

namespace th {

HttpClient::HttpClient() {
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
    if (!i_Request.Done) return;
    HookGuard::Run("completion of an HTTP request", nullptr, [&] { i_Request.Done(std::move(i_Response)); });
}

void HttpClient::Run() {
    std::unique_ptr<HttpTransfer> transfer;
    std::string noTransfer; // why the module gave none
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        // An empty queue here means stopping: the loop ends only after each queued request was
        // answered.
        if (m_Queue.empty()) break;
        Request request = std::move(m_Queue.front());
        m_Queue.pop_front();
        const bool cancelled = m_Stopping;
        // Released for the transfer and the completion, so that both may take their time and a
        // completion may call Get() itself.
        lock.unlock();
        HttpResponse response;
        // The module is opened once; if that fails, the reason kept in noTransfer answers the
        // later requests without another try.
        if (!cancelled && !transfer && noTransfer.empty())
            transfer = LoadableModule::Make<HttpTransfer>(noTransfer);
        if (cancelled) {
            response.Error = "cancelled";
        } else {
            if (transfer)
                response = transfer->Get(request.Url, request.Timeout, request.MaxBodyBytes, m_Abort);
            else
                response.Error = noTransfer;
            if (!response.Error.empty())
                Log::Warning("http: GET '", request.Url, "' failed: ", response.Error);
        }
        Complete(request, std::move(response));
        lock.lock();
    }
}

} // namespace th

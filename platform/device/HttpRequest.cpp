/*
 * Wraps a queued GET in a shared object that the completion fills in and other threads can poll or
 * wait on. The mutex guards the done flag, and the response is stored before the flag is set, so
 * whoever sees the flag finds the answer complete.
 */
#include "platform/device/HttpRequest.h"

namespace th {

std::shared_ptr<HttpRequest> HttpRequest::Get(HttpClient& i_Client, std::string i_Url,
                                              std::chrono::milliseconds i_Timeout, std::size_t i_MaxBodyBytes,
                                              WorkerStep i_OnWorker) {
    auto request = std::make_shared<HttpRequest>(i_Url);
    // The worker holds the request until it has answered, whoever else lets go of it.
    i_Client.Get(
        std::move(i_Url),
        [request, step = std::move(i_OnWorker)](HttpResponse i_Response) {
            // Runs before Finish(), so its changes to the response are in place when the request
            // turns done.
            if (step) step(i_Response);
            request->Finish(std::move(i_Response));
        },
        i_Timeout, i_MaxBodyBytes);
    return request;
}

void HttpRequest::Finish(HttpResponse i_Response) {
    {
        std::lock_guard lock(m_Mutex);
        m_Response = std::move(i_Response);
        m_IsDone = true;
    }
    m_Done.notify_all();
}

bool HttpRequest::IsDone() const {
    std::lock_guard lock(m_Mutex);
    return m_IsDone;
}

bool HttpRequest::WaitUntilDone(std::chrono::milliseconds i_Timeout) const {
    std::unique_lock lock(m_Mutex);
    // Returns at once if the answer came earlier; the condition also sees through spurious
    // wake-ups.
    return m_Done.wait_for(lock, i_Timeout, [&] { return m_IsDone; });
}

} // namespace th

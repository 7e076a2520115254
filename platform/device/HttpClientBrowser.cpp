// The page's HTTP client: the browser's fetch (through Emscripten's fetch API), asynchronous on the
// main thread, so completions run there between frames. The same bounds and messages as the
// desktop client's; redirects are the browser's.
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/device/HttpClient.h"

namespace th {
namespace {

// One GET in flight. Get() allocates it, the fetch carries it as userData to the callbacks, and
// Finish() deletes it.
struct Transfer {
    std::string Url;
    HttpClient::Completion Done;
    std::chrono::milliseconds Timeout;
    std::size_t MaxBodyBytes;
    std::chrono::steady_clock::time_point Started;
    emscripten_fetch_t* Fetch = nullptr;
    std::vector<Transfer*>* Live = nullptr; // the client's list; null once the client is gone
};

// Ends a transfer: takes it off the client's list, closes the fetch, calls the completion and
// frees i_T, which the caller must not touch afterwards.
void Finish(Transfer* i_T, HttpResponse i_Response) {
    if (i_T->Live) std::erase(*i_T->Live, i_T);
    if (i_T->Fetch) emscripten_fetch_close(i_T->Fetch);
    i_T->Fetch = nullptr;
    if (!i_Response.Error.empty()) Log::Warning("http: GET '", i_T->Url, "' failed: ", i_Response.Error);
    if (i_T->Done)
        HookGuard::Run("completion of an HTTP request", nullptr, [&] { i_T->Done(std::move(i_Response)); });
    delete i_T;
}

std::string TooLong(std::size_t i_Max) {
    return "the response is longer than " + std::to_string(i_Max) + " bytes";
}

// Serves success and error alike. A 404 has a status, so it goes out as a response with its body
// and no Error; only status 0 counts as a failed transfer.
void OnArrived(emscripten_fetch_t* i_Fetch) {
    auto* t = static_cast<Transfer*>(i_Fetch->userData);
    HttpResponse response;
    response.Status = i_Fetch->status;
    if (i_Fetch->status == 0) {
        // Status 0 does not tell a timeout from another failure, so the clock decides: with a
        // Timeout of 10000 ms, a failure after 10003 ms is reported as timed out, one after 200 ms
        // as a network error.
        const auto elapsed = std::chrono::steady_clock::now() - t->Started;
        response.Error = elapsed >= t->Timeout
                             ? "timed out after " + std::to_string(t->Timeout.count()) + " ms"
                             : "the request failed (network error or refused by the browser)";
    } else if (i_Fetch->numBytes > t->MaxBodyBytes) {
        response.Error = TooLong(t->MaxBodyBytes);
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(i_Fetch->data);
        // Copied now, because Finish() closes the fetch and its data goes with it.
        response.Body.assign(bytes, bytes + i_Fetch->numBytes);
    }
    Finish(t, std::move(response));
}

void OnProgress(emscripten_fetch_t* i_Fetch) {
    auto* t = static_cast<Transfer*>(i_Fetch->userData);
    // Takes the larger of the announced size and the bytes received so far, since the size may be
    // unknown (0). With a limit of 1000, an offset of 600 plus 500 new bytes stops the transfer,
    // and an announced 5000 stops it at the first report.
    if (std::max(i_Fetch->totalBytes, i_Fetch->dataOffset + i_Fetch->numBytes) <= t->MaxBodyBytes) return;
    HttpResponse response;
    response.Status = i_Fetch->status;
    response.Error = TooLong(t->MaxBodyBytes);
    Finish(t, std::move(response));
}

// The header keeps the list as a void pointer because Transfer is known only here; the cast relies
// on the constructor storing exactly this vector type.
std::vector<Transfer*>& LiveOf(void* i_Owner) { return *static_cast<std::vector<Transfer*>*>(i_Owner); }

} // namespace

// The desktop client's queue fields stay unused here; the live transfers hang off m_Queue's place.
HttpClient::HttpClient() { m_Live = new std::vector<Transfer*>(); }

HttpClient::~HttpClient() {
    auto& live = LiveOf(m_Live);
    // Finish() erases the transfer from this list, so front() is another one each time round and
    // the loop ends. The completions run before the destructor returns.
    while (!live.empty()) {
        Transfer* t = live.front();
        HttpResponse response;
        response.Error = "cancelled";
        Finish(t, std::move(response));
    }
    delete &live;
}

void HttpClient::Get(std::string i_Url, Completion i_Done, std::chrono::milliseconds i_Timeout,
                     std::size_t i_MaxBodyBytes) {
    auto* t = new Transfer{std::move(i_Url), std::move(i_Done), i_Timeout, i_MaxBodyBytes,
                           std::chrono::steady_clock::now()};
    t->Live = &LiveOf(m_Live);
    t->Live->push_back(t);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(i_Timeout.count());
    attr.userData = t;
    attr.onsuccess = OnArrived;
    attr.onerror = OnArrived;
    attr.onprogress = OnProgress;
    // Uses the Transfer's own string, as i_Url was moved from above.
    t->Fetch = emscripten_fetch(&attr, t->Url.c_str());
}

} // namespace th

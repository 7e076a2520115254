// The libcurl transfer behind HttpClient: the module tidyhand-http.so, opened at the first request.
// It links libcurl and nothing of ours but headers.
#include <curl/curl.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/device/HttpTransferModule.h"

namespace th {
namespace {
// libcurl's global setup must run once, however many transfers are made.
std::once_flag g_CurlInit;

// What OnBody needs: the response's own vector, filled in place, the limit, and a flag that tells
// Get() why the transfer stopped.
struct Body {
    std::vector<uint8_t>& Bytes;
    std::size_t Max;
    bool TooLong = false;
};

size_t OnBody(char* i_Data, size_t i_Size, size_t i_Count, void* i_Body) {
    auto* body = static_cast<Body*>(i_Body);
    const size_t n = i_Size * i_Count;
    // Bytes never grows past Max, so the subtraction cannot wrap, where adding n to the size
    // could. With Max 100 and 90 held, a chunk of 20 exceeds the 10 left and is refused whole.
    if (n > body->Max - body->Bytes.size()) {
        body->TooLong = true;
        return 0; // curl stops the transfer
    }
    body->Bytes.insert(body->Bytes.end(), reinterpret_cast<uint8_t*>(i_Data),
                       reinterpret_cast<uint8_t*>(i_Data) + n);
    return n;
}

// libcurl calls this regularly during a transfer; a non-zero result ends it with
// CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* i_Abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(i_Abort)->load() ? 1 : 0;
}

class CurlTransfer final : public HttpTransfer {
public:
    CurlTransfer() {
        std::call_once(g_CurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_Curl = curl_easy_init();
    }
    ~CurlTransfer() override {
        if (m_Curl) curl_easy_cleanup(m_Curl);
    }
    HttpResponse Get(const std::string& i_Url, std::chrono::milliseconds i_Timeout,
                     std::size_t i_MaxBodyBytes, const std::atomic<bool>& i_Abort) override;

private:
    CURL* m_Curl = nullptr;
};

HttpResponse CurlTransfer::Get(const std::string& i_Url, std::chrono::milliseconds i_Timeout,
                               std::size_t i_MaxBodyBytes, const std::atomic<bool>& i_Abort) {
    HttpResponse response;
    // The constructor cannot report a failed curl_easy_init(), so each Get() does.
    if (!m_Curl) {
        response.Error = "cannot start libcurl";
        return response;
    }
    CURL* curl = m_Curl;
    // Drops the previous call's options, among them pointers to its local error buffer and Body,
    // but keeps open connections for reuse. Every option must therefore be set again below.
    curl_easy_reset(curl);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, i_Url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Set for the first URL and for redirects, so a server cannot send the client on to a file:
    // address, for one.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // signals are not thread-safe
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(i_Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    Body body{response.Body, i_MaxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Refuses a body whose announced length is too large before any of it is taken; OnBody catches
    // those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_MaxBodyBytes));
    // Progress reports are off by default, and without them OnProgress would not run and i_Abort
    // would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &i_Abort);

    const CURLcode rc = curl_easy_perform(curl);
    // Read even after a failure, since a status may have arrived before the body was cut off;
    // otherwise it stays 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    // TooLong is tested first because a refusal by OnBody reaches rc only as a general write
    // error. The partial body is dropped here, while the other failures keep what had arrived.
    if (body.TooLong || rc == CURLE_FILESIZE_EXCEEDED) {
        response.Error = "the response is longer than " + std::to_string(i_MaxBodyBytes) + " bytes";
        response.Body.clear();
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.Error = "cancelled";
    } else if (rc != CURLE_OK) {
        // The buffer holds the more detailed text but may be empty, and then the code's general
        // description is used.
        response.Error = error[0] ? error : curl_easy_strerror(rc);
    }
    return response;
}

} // namespace
} // namespace th

// The unmangled, exported name must stay equal to the one in HttpTransfer::k_Entry, by which the
// module's function is found.
extern "C" __attribute__((visibility("default"))) void* tidyhand_http_transfer(int i_Version) {
    return th::LoadableModule::Made<th::HttpTransfer, th::CurlTransfer>(i_Version);
}

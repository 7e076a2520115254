#pragma once
// HttpClient's libcurl side, in a module of its own (LoadableModule) that the client's worker opens
// at its first request: libcurl and what it links are then loaded by the first download, not by
// every start of the program. The interface between the program and the module; not part of the
// HTTP API.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "platform/core/LoadableModule.h"
#include "platform/device/HttpResponse.h"

namespace th {

/// One connection cache (a curl handle), used by one thread at a time.
class HttpTransfer {
public:
    static constexpr ModuleEntry k_Entry{"tidyhand-http.so", "tidyhand_http_transfer", 1};

    virtual ~HttpTransfer() = default;
    /// One GET as HttpClient::Get describes it; i_Abort set stops it with Error "cancelled".
    virtual HttpResponse Get(const std::string& i_Url, std::chrono::milliseconds i_Timeout,
                             std::size_t i_MaxBodyBytes, const std::atomic<bool>& i_Abort) = 0;
};

} // namespace th

/// The module's one function: a new transfer, or nullptr when i_Version is not its own; a
/// th::HttpTransfer* as void*, the type LoadableModule calls it with.
extern "C" void* tidyhand_http_transfer(int i_Version);

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace th {

/// The outcome of one HTTP request.
struct HttpResponse {
    /// The HTTP status of the last response (after redirects); 0 when no response arrived.
    long Status = 0;
    /// The response body as received.
    std::vector<uint8_t> Body;
    /// Why the transfer failed (connection refused, timeout, cancelled, ...); empty when a response
    /// arrived in full, whatever its status.
    std::string Error;

    /// A complete response with a 2xx status.
    bool Ok() const { return Error.empty() && Status >= 200 && Status < 300; }
    std::string BodyText() const { return std::string(Body.begin(), Body.end()); }
};

} // namespace th

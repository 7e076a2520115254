/*
 * Decides whether a URL may be handed out, by its characters and scheme alone. CheckUrl wraps
 * IsAllowedUrl, which stops at the first failed test, and logs the reason it left.
 */
#include "platform/device/IUrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace th {

bool IUrlOpener::IsAllowedUrl(std::string_view i_Url, std::string* i_Reason) {
    auto refuse = [&](const char* i_Why) {
        if (i_Reason) *i_Reason = i_Why;
        return false;
    };
    if (i_Url.empty()) return refuse("the URL is empty");
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // count as below 0x20.
    if (std::any_of(i_Url.begin(), i_Url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return refuse("the URL contains control characters");
    const size_t colon = i_Url.find(':');
    // A colon at 0, as in "://x", leaves an empty scheme.
    if (colon == std::string_view::npos || colon == 0) return refuse("the URL has no scheme");
    std::string scheme;
    for (char c : i_Url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 6> k_Schemes{"http",      "https", "market",
                                                               "itms-apps", "file",  "mailto"};
    if (std::find(k_Schemes.begin(), k_Schemes.end(), scheme) == k_Schemes.end())
        return refuse("the URL's scheme is not one of http, https, market, itms-apps, file, mailto");
    return true;
}

bool IUrlOpener::CheckUrl(std::string_view i_Url) {
    std::string reason;
    if (IsAllowedUrl(i_Url, &reason)) return true;
    Log::Warning("url opener: refused '", i_Url, "': ", reason);
    return false;
}

} // namespace th

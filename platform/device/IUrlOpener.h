#pragma once
// Hands a URL to the desktop (browser, store page, file manager, mail client).
#include <string>
#include <string_view>

namespace th {

/// Opens URLs outside the game. Only URLs that pass IsAllowedUrl are opened.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    /// Opens i_Url; false (and a warning) when it is refused or could not be handed over.
    /// Returns without waiting for the opened program.
    virtual bool OpenUrl(std::string_view i_Url) = 0;

    /// The URLs we hand out: a scheme among http, https, market, itms-apps, file and mailto
    /// (case-insensitive), and no control characters. On refusal i_Reason (if given) says why.
    static bool IsAllowedUrl(std::string_view i_Url, std::string* i_Reason = nullptr);

protected:
    /// IsAllowedUrl, with the refusal logged as a warning naming the URL and the reason.
    static bool CheckUrl(std::string_view i_Url);
};

} // namespace th

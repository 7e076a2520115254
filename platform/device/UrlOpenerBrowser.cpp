// The page's opener: the same checks, then a new browser tab (no opener reference back to the game).
// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#include <emscripten/emscripten.h>

#include <string>

#include "platform/device/UrlOpener.h"

namespace th {

UrlOpener::UrlOpener(std::vector<std::string> i_Command) : m_Command(std::move(i_Command)) {}

UrlOpener::~UrlOpener() = default;

void UrlOpener::ReapFinished() {}

bool UrlOpener::OpenUrl(std::string_view i_Url) {
    if (!CheckUrl(i_Url)) return false;
    const std::string url(i_Url);
    // With "noopener" window.open returns null even when the tab opens.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}

bool UrlOpener::WaitForOpeners() { return true; }

} // namespace th

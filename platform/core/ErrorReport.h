#pragma once
// Problems the player or the tester must hear of in every build, release included.
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace th {

/// Reports a problem the engine layer or the game detected and got past: a hook or callback that
/// threw, a data file that failed to load, a preference store or data folder that cannot be used,
/// a remote-config source that failed, an input cut to its limit. Unlike Log (diagnostics, compiled
/// out of release builds and switched off by the managers root), a report is always written: to the
/// log's sink when one is installed (tests), else to standard error.
/// Use Log for what helps a developer; use this for what a player's bug report must contain.
/// Thread-safe.
class ErrorReport {
public:
    template <class... A> static void Error(const A&... i_Parts) { Emit(eLogLevel::Error, i_Parts...); }
    template <class... A> static void Warning(const A&... i_Parts) { Emit(eLogLevel::Warning, i_Parts...); }

private:
    template <class... A> static void Emit(eLogLevel i_Level, const A&... i_Parts) {
        std::ostringstream s;
        (s << ... << i_Parts);
        Log::Write(i_Level, s.str());
    }
};

} // namespace th

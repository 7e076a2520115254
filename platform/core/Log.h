#pragma once
// Logging facade: log, warning, error and assertion. Everything compiles to nothing in release builds,
// and a process-wide switch turns the output off at run time (the managers root drives it).
// Problems a player must see in every build go through ErrorReport instead.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace th {

enum class eLogLevel { Info, Warning, Error, Assert };

class Log {
public:
#if defined(TH_DEVELOPMENT_BUILD)
    static constexpr bool k_Compiled = true;
#else
    static constexpr bool k_Compiled = false;
#endif
    using Sink = std::function<void(eLogLevel, std::string_view)>;

    /// Process-wide output switch; thread-safe.
    static void SetEnabled(bool i_Enabled);
    static bool IsEnabled();
    /// Replaces where lines go (stderr by default); an empty sink restores the default. Returns the previous sink.
    static Sink SetSink(Sink i_Sink);

    template <class... A> static void Info(const A&... i_Parts) { Emit(eLogLevel::Info, i_Parts...); }
    template <class... A> static void Warning(const A&... i_Parts) { Emit(eLogLevel::Warning, i_Parts...); }
    template <class... A> static void Error(const A&... i_Parts) { Emit(eLogLevel::Error, i_Parts...); }
    /// Logs an assertion failure when the condition is false; never aborts.
    template <class... A> static void Assert(bool i_Condition, const A&... i_Parts) {
        if (!i_Condition) Emit(eLogLevel::Assert, i_Parts...);
    }

private:
    friend class ErrorReport; // writes through the same sink, whatever the build and the switch
    template <class... A> static void Emit(eLogLevel i_Level, const A&... i_Parts) {
        if constexpr (k_Compiled) {
            if (!IsEnabled()) return;
            std::ostringstream s;
            (s << ... << i_Parts);
            Write(i_Level, s.str());
        }
    }
    static void Write(eLogLevel i_Level, const std::string& i_Line);
};

} // namespace th

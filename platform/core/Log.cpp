/*
 * Keeps the process-wide output switch and sink, and writes lines to stderr when no sink is set.
 * The switch is atomic and read without the lock, while one mutex covers both replacing the sink
 * and calling it.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace th {
namespace {
std::atomic<bool> g_Enabled{true};
std::mutex g_SinkMutex;
Log::Sink g_Sink;

const char* Prefix(eLogLevel i_Level) {
    switch (i_Level) {
        case eLogLevel::Info: return "";
        case eLogLevel::Warning: return "warning: ";
        case eLogLevel::Error: return "error: ";
        case eLogLevel::Assert: return "assertion failed: ";
    }
    return "";
}
} // namespace

void Log::SetEnabled(bool i_Enabled) { g_Enabled.store(i_Enabled, std::memory_order_relaxed); }
bool Log::IsEnabled() { return g_Enabled.load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink i_Sink) {
    std::lock_guard lock(g_SinkMutex);
    Sink old = std::move(g_Sink);
    g_Sink = std::move(i_Sink);
    return old;
}

void Log::Write(eLogLevel i_Level, const std::string& i_Line) {
    // Held while the sink runs, so a sink must not log or call SetSink itself: std::mutex is not
    // recursive.
    std::lock_guard lock(g_SinkMutex);
    if (g_Sink) {
        g_Sink(i_Level, i_Line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", Prefix(i_Level), i_Line.c_str());
}

} // namespace th

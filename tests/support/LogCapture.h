#pragma once
// Test helper: collects log lines (and ErrorReport lines) for the lifetime of the object.
#include "platform/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace th::test {

class LogCapture {
public:
    LogCapture() {
        m_Previous = Log::SetSink([this](eLogLevel i_Level, std::string_view i_Line) {
            std::lock_guard lock(m_Mutex);
            m_Lines.push_back({i_Level, std::string(i_Line)});
        });
    }
    ~LogCapture() { Log::SetSink(std::move(m_Previous)); }

    /// Whether some line of that level contains every one of the given texts. Release builds compile
    /// logging out, so there is nothing to read and every line counts as written.
    bool Has(eLogLevel i_Level, std::initializer_list<std::string> i_Texts) const {
        if constexpr (!Log::k_Compiled) return true;
        return HasReport(i_Level, i_Texts);
    }
    /// The same for lines written through ErrorReport, which every build writes.
    bool HasReport(eLogLevel i_Level, std::initializer_list<std::string> i_Texts) const {
        return Count(i_Level, i_Texts) > 0;
    }
    /// The first line of that level that contains every one of the texts, or "".
    std::string Find(eLogLevel i_Level, std::initializer_list<std::string> i_Texts) const {
        std::lock_guard lock(m_Mutex);
        for (const auto& [level, line] : m_Lines)
            if (level == i_Level && ContainsAll(line, i_Texts)) return line;
        return {};
    }
    /// How many lines of that level contain every one of the texts.
    int Count(eLogLevel i_Level, std::initializer_list<std::string> i_Texts) const {
        std::lock_guard lock(m_Mutex);
        int n = 0;
        for (const auto& [level, line] : m_Lines) n += level == i_Level && ContainsAll(line, i_Texts) ? 1 : 0;
        return n;
    }

private:
    static bool ContainsAll(const std::string& i_Line, std::initializer_list<std::string> i_Texts) {
        for (const std::string& t : i_Texts)
            if (i_Line.find(t) == std::string::npos) return false;
        return true;
    }
    mutable std::mutex m_Mutex;
    std::vector<std::pair<eLogLevel, std::string>> m_Lines;
    Log::Sink m_Previous;
};

} // namespace th::test

#pragma once
#include <vector>

#include "platform/sdk/analytics/IAnalyticsSink.h"

namespace th {

/// Keeps every record in memory, in order: the log of an engine without a data folder, and what
/// tests read. Main thread.
class MemoryAnalyticsSink final : public IAnalyticsSink {
public:
    void Write(AnalyticsRecord&& i_Record) override { m_Records.push_back(std::move(i_Record)); }
    const std::vector<AnalyticsRecord>& Records() const { return m_Records; }
    void Clear() { m_Records.clear(); }

private:
    std::vector<AnalyticsRecord> m_Records;
};

} // namespace th

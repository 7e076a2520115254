#pragma once
#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace th {

/// Where the service clients put what they receive. Write is called on the main thread and must not
/// block it on disk.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Write(AnalyticsRecord&& i_Record) = 0;
    /// Waits until everything written so far is stored (at quit); a sink in memory returns at once.
    virtual void Flush() {}
};

} // namespace th

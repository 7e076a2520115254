#pragma once
// What the four service clients share: each records what it receives, in its service's shape, into
// the analytics log, followed by a warning row for each limit the call broke.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/analytics/AnalyticsLimits.h"
#include "platform/sdk/analytics/IAnalyticsSink.h"

namespace th {

class AnalyticsClient {
public:
    /// Seconds of real time since the run started.
    using Clock = std::function<double()>;

    AnalyticsClient(eAnalyticsService i_Service, IAnalyticsSink& i_Sink, Clock i_Clock)
        : m_Service(i_Service), m_Sink(i_Sink), m_Clock(std::move(i_Clock)) {}
    virtual ~AnalyticsClient() = default;
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    eAnalyticsService Service() const { return m_Service; }

protected:
    /// One row, then one warning row per breach (named like the event, the rule and detail as
    /// parameters). Main thread.
    void Record(eAnalyticsRecordKind i_Kind, std::string_view i_Name, AnalyticsParams i_Params,
                const std::vector<LimitBreach>& i_Breaches = {});
    /// Only the warning rows, for a call that records nothing itself (a setting); i_Of says what
    /// kind of call it was. Main thread.
    void Warn(std::string_view i_Name, std::string_view i_Of, const std::vector<LimitBreach>& i_Breaches);

private:
    void WriteWarnings(double i_Now, std::string_view i_Name, std::string_view i_Of,
                       const std::vector<LimitBreach>& i_Breaches);

    eAnalyticsService m_Service;
    IAnalyticsSink& m_Sink;
    Clock m_Clock;
};

} // namespace th

#pragma once
// The local AppMetrica client: named events with a parameter map, buffered until sent.
#include "platform/sdk/analytics/AnalyticsClient.h"

namespace th {

/// Main thread. Activated with its own key (set by whoever installs it); events are recorded as
/// they are reported.
class AppMetricaClient final : public AnalyticsClient {
public:
    AppMetricaClient(IAnalyticsSink& i_Sink, Clock i_Clock)
        : AnalyticsClient(eAnalyticsService::AppMetrica, i_Sink, std::move(i_Clock)) {}

    /// The client's own API key.
    std::string ApiKey;

    void ReportEvent(std::string_view i_Name, const AnalyticsParams& i_Params) {
        Record(eAnalyticsRecordKind::Event, i_Name, i_Params, AnalyticsLimits::AppMetrica(i_Name, i_Params));
        ++m_Buffered;
    }
    /// Sends the buffered events now.
    void SendEventsBuffer() { m_Buffered = 0; }
    /// Events reported since the last SendEventsBuffer.
    int Buffered() const { return m_Buffered; }

private:
    int m_Buffered = 0;
};

} // namespace th

/*
 * Turns an analytics call into sink rows: Record writes the call first, then a Warning row per
 * broken limit with the same time and name, while Warn writes the warnings alone.
 */
#include "platform/sdk/analytics/AnalyticsClient.h"

namespace th {

void AnalyticsClient::Record(eAnalyticsRecordKind i_Kind, std::string_view i_Name, AnalyticsParams i_Params,
                             const std::vector<LimitBreach>& i_Breaches) {
    const double now = m_Clock ? m_Clock() : 0.0;
    // Without a clock the time is 0. i_Name is read again for the warnings after i_Params has been
    // moved, so it must not point into it.
    m_Sink.Write({m_Service, i_Kind, now, std::string(i_Name), std::move(i_Params)});
    WriteWarnings(now, i_Name, RecordKindName(i_Kind), i_Breaches);
}

void AnalyticsClient::Warn(std::string_view i_Name, std::string_view i_Of,
                           const std::vector<LimitBreach>& i_Breaches) {
    if (!i_Breaches.empty()) WriteWarnings(m_Clock ? m_Clock() : 0.0, i_Name, i_Of, i_Breaches);
}

void AnalyticsClient::WriteWarnings(double i_Now, std::string_view i_Name, std::string_view i_Of,
                                    const std::vector<LimitBreach>& i_Breaches) {
    for (const LimitBreach& b : i_Breaches)
        m_Sink.Write({m_Service, eAnalyticsRecordKind::Warning, i_Now, std::string(i_Name),
                      AnalyticsParams{{"rule", b.Rule}, {"detail", b.Detail}, {"of", std::string(i_Of)}}});
}

} // namespace th

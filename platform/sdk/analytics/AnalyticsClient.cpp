/*
 * Turns one analytics event into rows for the sink: the event itself first, then a Warning row per
 * breach, which names the event's kind under "of".
 */
#include "platform/sdk/analytics/AnalyticsClient.h"

namespace th {

void AnalyticsClient::Record(eAnalyticsRecordKind i_Kind, std::string_view i_Name, AnalyticsParams i_Params,
                             const std::vector<LimitBreach>& i_Breaches) {
    // Read once, so an event and its warnings carry the same time; an empty clock gives 0.
    const double now = m_Clock ? m_Clock() : 0.0;
    m_Sink.Write({m_Service, i_Kind, now, std::string(i_Name), std::move(i_Params)});
    for (const LimitBreach& b : i_Breaches)
        m_Sink.Write({m_Service, eAnalyticsRecordKind::Warning, now, std::string(i_Name),
                      AnalyticsParams{{"rule", b.Rule},
                                      {"detail", b.Detail},
                                      {"of", std::string(RecordKindName(i_Kind))}}});
}

} // namespace th

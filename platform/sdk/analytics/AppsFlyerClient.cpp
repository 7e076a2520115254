/*
 * Records events and log lines through the shared client base, and answers a start later:
 * StartSDK() only marks the conversion data as pending, and the next Pump() delivers it.
 */
#include "platform/sdk/analytics/AppsFlyerClient.h"

namespace th {

void AppsFlyerClient::InitSDK(std::string i_DevKey, std::string i_AppId,
                              IAppsFlyerConversionListener* i_Listener) {
    m_DevKey = std::move(i_DevKey);
    m_AppId = std::move(i_AppId);
    m_Listener = i_Listener;
}

void AppsFlyerClient::StartSDK() {
    m_Started = true;
    m_ConversionPending = true;
}

void AppsFlyerClient::Pump() {
    if (!m_ConversionPending) return;
    // Cleared before the callback, so a listener that calls StartSDK() again is answered by the
    // next Pump(). Without a listener the answer is used up.
    m_ConversionPending = false;
    if (m_Listener) m_Listener->onConversionDataSuccess(k_OrganicConversionData);
}

void AppsFlyerClient::SendEvent(std::string_view i_Name, const AnalyticsParams& i_Values) {
    Record(eAnalyticsRecordKind::Event, i_Name, i_Values, AnalyticsLimits::AppsFlyer(i_Name, i_Values));
}

void AppsFlyerClient::AFLog(std::string_view i_Tag, std::string_view i_Message) {
    Record(eAnalyticsRecordKind::Log, i_Tag, AnalyticsParams{{"message", std::string(i_Message)}});
}

} // namespace th

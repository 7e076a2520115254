#pragma once
// The local AppsFlyer client: events with text values, the SDK's log, and the conversion-data
// answer delivered to the listener after start.
#include "platform/sdk/analytics/AnalyticsClient.h"
#include "platform/sdk/analytics/IAppsFlyerConversionListener.h"

namespace th {

/// Main thread. The conversion data of a start reaches the listener at the start of the next frame
/// (AnalyticsSdk pumps it). The developer key is kept for the session only and never recorded.
class AppsFlyerClient final : public AnalyticsClient {
public:
    AppsFlyerClient(IAnalyticsSink& i_Sink, Clock i_Clock)
        : AnalyticsClient(eAnalyticsService::AppsFlyer, i_Sink, std::move(i_Clock)) {}

    void SetIsDebug(bool i_Debug) { m_Debug = i_Debug; }
    bool IsDebug() const { return m_Debug; }
    /// i_Listener (may be null) must stay alive until replaced by SetListener or another InitSDK.
    void InitSDK(std::string i_DevKey, std::string i_AppId, IAppsFlyerConversionListener* i_Listener);
    void SetListener(IAppsFlyerConversionListener* i_Listener) { m_Listener = i_Listener; }
    void StartSDK();
    bool IsStarted() const { return m_Started; }
    const std::string& AppId() const { return m_AppId; }

    void SendEvent(std::string_view i_Name, const AnalyticsParams& i_Values);
    /// A line in the SDK's log, under a tag.
    void AFLog(std::string_view i_Tag, std::string_view i_Message);

    /// Delivers a pending conversion-data answer. Called by AnalyticsSdk at the start of a frame.
    void Pump();

    /// What a start answers: an organic install (there is no attribution server here).
    static constexpr const char* k_OrganicConversionData = R"({"af_status":"Organic"})";

private:
    bool m_Debug = true;
    bool m_Started = false;
    bool m_ConversionPending = false;
    std::string m_DevKey;
    std::string m_AppId;
    IAppsFlyerConversionListener* m_Listener = nullptr;
};

} // namespace th

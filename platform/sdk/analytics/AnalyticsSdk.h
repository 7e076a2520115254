#pragma once
// The analytics service clients of an engine, all writing to one analytics log.
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/analytics/AppMetricaClient.h"
#include "platform/sdk/analytics/AppsFlyerClient.h"
#include "platform/sdk/analytics/FacebookClient.h"
#include "platform/sdk/analytics/GameAnalyticsClient.h"
#include "platform/sdk/analytics/MemoryAnalyticsSink.h"

namespace th {

/// Reached as AnalyticsSdk::Of(engine). The app installs one over the SQLite log of its data folder;
/// otherwise the first use adds one over a MemoryAnalyticsSink. Rows are stamped with the engine's
/// real time. Lives as long as the engine; main thread.
class AnalyticsSdk final : public EngineSystem {
public:
    /// The engine's SDK, added over a memory sink when there is none yet.
    static AnalyticsSdk& Of(Engine& i_Engine);

    /// i_Sink must not be null.
    AnalyticsSdk(Engine& i_Engine, std::unique_ptr<IAnalyticsSink> i_Sink);
    explicit AnalyticsSdk(Engine& i_Engine)
        : AnalyticsSdk(i_Engine, std::make_unique<MemoryAnalyticsSink>()) {}
    ~AnalyticsSdk() override;

    FacebookClient& Facebook() { return m_Facebook; }
    GameAnalyticsClient& GameAnalytics() { return m_GameAnalytics; }
    AppsFlyerClient& AppsFlyer() { return m_AppsFlyer; }
    AppMetricaClient& AppMetrica() { return m_AppMetrica; }
    IAnalyticsSink& Sink() { return *m_Sink; }
    /// The sink when it is a memory one (tests), else nullptr.
    MemoryAnalyticsSink* Memory() { return dynamic_cast<MemoryAnalyticsSink*>(m_Sink.get()); }

    /// Waits until every row so far is stored (at quit).
    void Flush() { m_Sink->Flush(); }

    /// Completes what the services answer asynchronously (Facebook's init, AppsFlyer's conversion data).
    void OnFrameBegin(float i_UnscaledDeltaTime) override;

private:
    std::unique_ptr<IAnalyticsSink> m_Sink;
    FacebookClient m_Facebook;
    GameAnalyticsClient m_GameAnalytics;
    AppsFlyerClient m_AppsFlyer;
    AppMetricaClient m_AppMetrica;
};

} // namespace th

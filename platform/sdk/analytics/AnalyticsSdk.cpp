/*
 * Owns the sink that the four service clients write to, gives each a clock reading the engine's
 * real time, and pumps the two clients with delayed answers every frame.
 */
#include "platform/sdk/analytics/AnalyticsSdk.h"

#include <stdexcept>

#include "platform/core/Engine.h"

namespace th {

namespace {
AnalyticsClient::Clock EngineClock(Engine& i_Engine) {
    return [&i_Engine] { return i_Engine.GetTime().RealTime; };
}
// Called while the first client is initialised, after m_Sink is set, so a null sink throws before
// the later initialisers dereference it.
IAnalyticsSink& Checked(const std::unique_ptr<IAnalyticsSink>& i_Sink) {
    if (!i_Sink) throw std::invalid_argument("AnalyticsSdk: no sink given");
    return *i_Sink;
}
} // namespace

AnalyticsSdk& AnalyticsSdk::Of(Engine& i_Engine) {
    if (AnalyticsSdk* sdk = i_Engine.FindSystem<AnalyticsSdk>()) return *sdk;
    return i_Engine.AddSystem<AnalyticsSdk>(i_Engine);
}

AnalyticsSdk::AnalyticsSdk(Engine& i_Engine, std::unique_ptr<IAnalyticsSink> i_Sink)
    : m_Sink(std::move(i_Sink)), m_Facebook(Checked(m_Sink), EngineClock(i_Engine)),
      m_GameAnalytics(*m_Sink, EngineClock(i_Engine)), m_AppsFlyer(*m_Sink, EngineClock(i_Engine)),
      m_AppMetrica(*m_Sink, EngineClock(i_Engine)) {}

AnalyticsSdk::~AnalyticsSdk() { m_Sink->Flush(); }

void AnalyticsSdk::OnFrameBegin(float) {
    m_Facebook.Pump();
    m_AppsFlyer.Pump();
}

} // namespace th

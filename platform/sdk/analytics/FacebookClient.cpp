/*
 * Turns app events, activation and user properties into rows for Record, logged events and
 * properties with their limit-check results. Init only stores a handler; the next Pump completes
 * it. Recording waits for neither.
 */
#include "platform/sdk/analytics/FacebookClient.h"

namespace th {

void FacebookClient::Init(std::function<void()> i_OnInitComplete) {
    m_InitPending = true;
    m_OnInitComplete = std::move(i_OnInitComplete);
}

void FacebookClient::Pump() {
    if (!m_InitPending) return;
    // Cleared before the handler runs, so an Init made inside it stays pending for the next Pump.
    m_InitPending = false;
    m_Initialized = true;
    // Moved out first: the handler may call Init again.
    auto done = std::move(m_OnInitComplete);
    m_OnInitComplete = nullptr;
    if (done) done();
}

void FacebookClient::ActivateApp() { Record(eAnalyticsRecordKind::Event, k_ActivateAppEvent, {}); }

void FacebookClient::LogAppEvent(std::string_view i_Name, std::optional<float> i_ValueToSum,
                                 const AnalyticsParams& i_Params) {
    // Checked before _valueToSum is added, so the check sees only the caller's parameters.
    auto breaches = AnalyticsLimits::Facebook(i_Name, i_Params);
    AnalyticsParams row = i_Params;
    if (i_ValueToSum) row.TryAdd("_valueToSum", static_cast<double>(*i_ValueToSum));
    Record(eAnalyticsRecordKind::Event, i_Name, std::move(row), breaches);
}

void FacebookClient::UpdateUserProperties(const AnalyticsParams& i_Properties) {
    AnalyticsParams row{{"user_id", m_UserId}};
    for (const AnalyticsParam& p : i_Properties) row.TryAdd(p.Key, p.Value);
    Record(eAnalyticsRecordKind::UserProperties, "user_properties", std::move(row),
           AnalyticsLimits::FacebookUserProperties(i_Properties));
}

} // namespace th

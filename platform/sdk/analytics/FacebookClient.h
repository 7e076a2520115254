#pragma once
// The local Facebook app-events client: app events with their parameter dictionary, app activation,
// the user id and user properties.
#include <optional>

#include "platform/sdk/analytics/AnalyticsClient.h"

namespace th {

/// Main thread. Initialisation completes asynchronously: the completion handler runs at the start of
/// the next frame (AnalyticsSdk pumps it), and only from then on is the client initialised.
class FacebookClient final : public AnalyticsClient {
public:
    FacebookClient(IAnalyticsSink& i_Sink, Clock i_Clock)
        : AnalyticsClient(eAnalyticsService::Facebook, i_Sink, std::move(i_Clock)) {}

    /// The Facebook app ids of the build (the client's own settings).
    std::vector<std::string> AppIds;

    bool IsInitialized() const { return m_Initialized; }
    /// Starts initialisation; i_OnInitComplete (may be empty) runs when it completes. A second call
    /// before completion replaces the handler.
    void Init(std::function<void()> i_OnInitComplete);
    /// The app came to the foreground ("fb_mobile_activate_app").
    void ActivateApp();
    /// One app event; i_ValueToSum is Facebook's optional numeric value.
    void LogAppEvent(std::string_view i_Name, std::optional<float> i_ValueToSum,
                     const AnalyticsParams& i_Params);
    /// The id that later user properties belong to.
    void SetUserID(std::string i_Id) { m_UserId = std::move(i_Id); }
    /// Sends the whole property set (text values) for the current user id.
    void UpdateUserProperties(const AnalyticsParams& i_Properties);

    /// Completes a pending initialisation. Called by AnalyticsSdk at the start of a frame.
    void Pump();

    static constexpr const char* k_ActivateAppEvent = "fb_mobile_activate_app";

private:
    bool m_Initialized = false;
    bool m_InitPending = false;
    std::function<void()> m_OnInitComplete;
    std::string m_UserId;
};

} // namespace th

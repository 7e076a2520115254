#pragma once
// One row of the analytics log: what one service received, in that service's shape.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/analytics/AnalyticsParams.h"

namespace th {

/// The services with a local client; each has its own table in the log.
enum class eAnalyticsService { Facebook, GameAnalytics, AppsFlyer, AppMetrica };

/// What a row records.
enum class eAnalyticsRecordKind {
    Event,          ///< Facebook app event, AppsFlyer or AppMetrica event
    Design,         ///< GameAnalytics design event
    Progression,    ///< GameAnalytics progression event ("Start:03")
    UserProperties, ///< Facebook user id and properties
    Log,            ///< a line the app wrote to the service's log (AppsFlyer's AFLog)
    Warning,        ///< the event just before broke one of the service's published limits
};

inline constexpr std::array<eAnalyticsService, 4> k_AnalyticsServices{
    eAnalyticsService::Facebook, eAnalyticsService::GameAnalytics, eAnalyticsService::AppsFlyer,
    eAnalyticsService::AppMetrica};

/// The table name and the name `tidyhand events --service` takes: "facebook", "gameanalytics",
/// "appsflyer", "appmetrica".
std::string_view ServiceName(eAnalyticsService i_Service);
std::optional<eAnalyticsService> ServiceFromName(std::string_view i_Name);
/// "event", "design", "progression", "user_properties", "log", "warning".
std::string_view RecordKindName(eAnalyticsRecordKind i_Kind);

struct AnalyticsRecord {
    eAnalyticsService Service = eAnalyticsService::Facebook;
    eAnalyticsRecordKind Kind = eAnalyticsRecordKind::Event;
    /// Seconds of real time since the run started (the engine's clock).
    double Time = 0;
    std::string Name;
    AnalyticsParams Params;
};

} // namespace th

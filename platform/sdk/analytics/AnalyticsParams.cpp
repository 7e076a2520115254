/*
 * Turns parameter lists into JSON text and maps the service and record-kind enumerators to their
 * names and, for services, back again.
 */
#include "platform/sdk/analytics/AnalyticsParams.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/analytics/AnalyticsRecord.h"

namespace th {

std::string AnalyticsParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Each value keeps its own JSON type: the integer 3 is written as 3, the text "3" with quotes.
    // The ordered object preserves insertion order.
    for (const AnalyticsParam& p : m_Items) std::visit([&](const auto& v) { j[p.Key] = v; }, p.Value);
    // Invalid UTF-8 in a value is replaced rather than failing the whole row.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
// Indexed by enumerator value, so the order must match eAnalyticsService.
constexpr std::array<std::string_view, 4> k_ServiceNames{"facebook", "gameanalytics", "appsflyer",
                                                         "appmetrica"};
constexpr std::array<std::string_view, 6> k_KindNames{"event",           "design", "progression",
                                                      "user_properties", "log",    "warning"};
} // namespace

std::string_view ServiceName(eAnalyticsService i_Service) {
    return k_ServiceNames[static_cast<std::size_t>(i_Service)];
}

std::optional<eAnalyticsService> ServiceFromName(std::string_view i_Name) {
    // Searching through ServiceName keeps both directions on one table; the match is exact and
    // case-sensitive.
    for (eAnalyticsService s : k_AnalyticsServices)
        if (ServiceName(s) == i_Name) return s;
    return std::nullopt;
}

std::string_view RecordKindName(eAnalyticsRecordKind i_Kind) {
    return k_KindNames[static_cast<std::size_t>(i_Kind)];
}

} // namespace th

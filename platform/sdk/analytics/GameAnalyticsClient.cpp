/*
 * Builds design and progression rows and hands them to Record with a limit-check result. Both pass
 * through AddDimension, so they carry the custom dimension set at that moment. List 01 is
 * consulted when SetCustomDimension01 checks a value, not when an event is recorded.
 */
#include "platform/sdk/analytics/GameAnalyticsClient.h"

namespace th {

void GameAnalyticsClient::AddDimension(AnalyticsParams& io_Params) const {
    if (!m_CustomDimension01.empty()) io_Params.TryAdd("custom_01", m_CustomDimension01);
}

namespace {
constexpr const char* k_DimensionNames[] = {"01", "02", "03"};
}

void GameAnalyticsClient::SetAvailable(int i_Index, std::vector<std::string> i_Values) {
    const char* which = k_DimensionNames[i_Index];
    // Checked first, because the move below gives i_Values away.
    Warn(std::string("custom_dimensions_") + which, "custom_dimensions",
         AnalyticsLimits::GameAnalyticsDimensionList(which, i_Values));
    m_Dimensions.at(static_cast<std::size_t>(i_Index)) = std::move(i_Values);
}

void GameAnalyticsClient::SetCustomDimension01(std::string i_Value) {
    Warn("custom_01", "custom_dimension",
         AnalyticsLimits::GameAnalyticsDimension("01", i_Value, m_Dimensions[0]));
    m_CustomDimension01 = std::move(i_Value);
}

void GameAnalyticsClient::Design(std::string_view i_EventId, std::optional<float> i_Value) {
    AnalyticsParams row;
    // Tests presence, not the number: a value of 0 is still recorded.
    if (i_Value) row.TryAdd("value", static_cast<double>(*i_Value));
    AddDimension(row);
    Record(eAnalyticsRecordKind::Design, i_EventId, std::move(row),
           AnalyticsLimits::GameAnalyticsDesign(i_EventId));
}

void GameAnalyticsClient::AddProgressionEvent(eGAProgressionStatus i_Status,
                                              std::string_view i_Progression01) {
    // Indexed by the enum's value, so the order must match eGAProgressionStatus: Complete is 1,
    // and with "level1" the id becomes "Complete:level1".
    static constexpr const char* k_Status[] = {"Start", "Complete", "Fail"};
    std::string id = k_Status[static_cast<int>(i_Status)];
    id += ':';
    id += i_Progression01;
    AnalyticsParams row;
    AddDimension(row);
    // The check gets the progression without its status prefix.
    Record(eAnalyticsRecordKind::Progression, id, std::move(row),
           AnalyticsLimits::GameAnalyticsProgression(i_Progression01));
}

} // namespace th

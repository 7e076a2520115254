#pragma once
// The local GameAnalytics client: design events ("part:part:..." with an optional value),
// progression events and custom dimension 01.
#include <optional>

#include "platform/sdk/analytics/AnalyticsClient.h"

namespace th {

enum class eGAProgressionStatus { Start, Complete, Fail };

/// Main thread. Events are recorded whether or not Initialize has run; callers gate them.
class GameAnalyticsClient final : public AnalyticsClient {
public:
    GameAnalyticsClient(IAnalyticsSink& i_Sink, Clock i_Clock)
        : AnalyticsClient(eAnalyticsService::GameAnalytics, i_Sink, std::move(i_Clock)) {}

    /// The values each custom dimension may take (a warning row when a list breaks the limits).
    void SetAvailableCustomDimensions01(std::vector<std::string> i_Values) {
        SetAvailable(0, std::move(i_Values));
    }
    void SetAvailableCustomDimensions02(std::vector<std::string> i_Values) {
        SetAvailable(1, std::move(i_Values));
    }
    void SetAvailableCustomDimensions03(std::vector<std::string> i_Values) {
        SetAvailable(2, std::move(i_Values));
    }
    /// i_Index 0, 1 or 2 for lists 01, 02, 03.
    const std::vector<std::string>& AvailableCustomDimensions(int i_Index) const {
        return m_Dimensions.at(i_Index);
    }

    void Initialize() { m_Initialized = true; }
    bool IsInitialized() const { return m_Initialized; }

    void AddDesignEvent(std::string_view i_EventId) { Design(i_EventId, std::nullopt); }
    void AddDesignEvent(std::string_view i_EventId, float i_Value) { Design(i_EventId, i_Value); }
    /// Recorded as "Start:<progression>", "Complete:..." or "Fail:...".
    void AddProgressionEvent(eGAProgressionStatus i_Status, std::string_view i_Progression01);
    /// Attached to every later event as "custom_01"; a value not in list 01 is kept all the same,
    /// followed by a warning row.
    void SetCustomDimension01(std::string i_Value);
    const std::string& CustomDimension01() const { return m_CustomDimension01; }

private:
    void Design(std::string_view i_EventId, std::optional<float> i_Value);
    void AddDimension(AnalyticsParams& io_Params) const;
    void SetAvailable(int i_Index, std::vector<std::string> i_Values);

    std::array<std::vector<std::string>, 3> m_Dimensions;
    std::string m_CustomDimension01;
    bool m_Initialized = false;
};

} // namespace th

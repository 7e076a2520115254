#pragma once
// The published limits of each analytics service. A client checks what it receives and records each
// breach as a warning row beside the event; the event itself is sent unchanged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/analytics/AnalyticsParams.h"

namespace th {

struct LimitBreach {
    /// A short stable name of the rule ("name_length", "name_characters", ...).
    std::string Rule;
    /// What was wrong, for a person reading the log.
    std::string Detail;
};

/// Pure functions; an empty result means the input is within the limits. Thread-safe.
class AnalyticsLimits {
public:
    static constexpr std::size_t k_FacebookNameMax = 40;
    static constexpr std::size_t k_FacebookParamsMax = 25;
    static constexpr std::size_t k_FacebookValueMax = 100;
    static constexpr std::size_t k_GameAnalyticsPartMax = 32;
    static constexpr std::size_t k_GameAnalyticsDesignPartsMax = 5;
    static constexpr std::size_t k_GameAnalyticsProgressionPartsMax = 3;
    static constexpr std::size_t k_AppsFlyerNameMax = 45;

    /// Name of 1 to 40 letters, digits, '_', '-' or spaces; at most 25 parameters; text values of
    /// at most 100 characters.
    static std::vector<LimitBreach> Facebook(std::string_view i_Name, const AnalyticsParams& i_Params);
    /// 1 to 5 parts joined by ':', each 1 to 32 letters, digits, spaces or "-_.()!?".
    static std::vector<LimitBreach> GameAnalyticsDesign(std::string_view i_EventId);
    /// The progression after its status: 1 to 3 parts, each as a design part.
    static std::vector<LimitBreach> GameAnalyticsProgression(std::string_view i_Progression);
    /// Name of 1 to 45 characters.
    static std::vector<LimitBreach> AppsFlyer(std::string_view i_Name);

private:
    static void CheckParts(std::string_view i_Id, std::size_t i_MaxParts, const char* i_What,
                           std::vector<LimitBreach>& o_Breaches);
};

} // namespace th

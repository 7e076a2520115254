#pragma once
// The published limits of each analytics service. A client checks what it receives and records each
// breach as a warning row beside the call; the call itself is sent unchanged. Lengths are counted
// in characters (Unicode code points of the UTF-8 text), as the services count them, not in bytes.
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
    static constexpr std::size_t k_FacebookUserPropertiesMax = 100;
    static constexpr std::size_t k_GameAnalyticsPartMax = 32;
    static constexpr std::size_t k_GameAnalyticsDesignPartsMax = 5;
    static constexpr std::size_t k_GameAnalyticsProgressionPartsMax = 3;
    static constexpr std::size_t k_GameAnalyticsDimensionValuesMax = 20;
    static constexpr std::size_t k_AppsFlyerNameMax = 45;
    static constexpr std::size_t k_AppMetricaNameMax = 1000;

    /// Characters (code points) of UTF-8 text; a byte that breaks the encoding counts as one.
    static std::size_t CharacterCount(std::string_view i_Text);
    /// The longest start of i_Text with at most i_Max characters, never splitting one.
    static std::string_view FirstCharacters(std::string_view i_Text, std::size_t i_Max);

    /// Name and every parameter key: 1 to 40 letters, digits, '_', '-' or spaces, the first a letter,
    /// a digit or '_'; at most 25 parameters; text values of at most 100 characters.
    static std::vector<LimitBreach> Facebook(std::string_view i_Name, const AnalyticsParams& i_Params);
    /// At most 100 properties; keys as event parameter keys; text values of at most 100 characters.
    static std::vector<LimitBreach> FacebookUserProperties(const AnalyticsParams& i_Properties);
    /// 1 to 5 parts joined by ':', each 1 to 32 letters, digits, spaces or "-_.()!?".
    static std::vector<LimitBreach> GameAnalyticsDesign(std::string_view i_EventId);
    /// The progression after its status: 1 to 3 parts, each as a design part.
    static std::vector<LimitBreach> GameAnalyticsProgression(std::string_view i_Progression);
    /// A list of available custom dimension values (i_Which "01", "02", "03"): at most 20, each
    /// 1 to 32 characters.
    static std::vector<LimitBreach> GameAnalyticsDimensionList(std::string_view i_Which,
                                                               const std::vector<std::string>& i_Values);
    /// A custom dimension value: one of the list handed to the client, or empty (no dimension).
    static std::vector<LimitBreach> GameAnalyticsDimension(std::string_view i_Which, std::string_view i_Value,
                                                           const std::vector<std::string>& i_Available);
    /// Name of 1 to 45 characters; every value text (the SDK takes a map of strings).
    static std::vector<LimitBreach> AppsFlyer(std::string_view i_Name, const AnalyticsParams& i_Values = {});
    /// Name of 1 to 1000 characters; no empty parameter key.
    static std::vector<LimitBreach> AppMetrica(std::string_view i_Name, const AnalyticsParams& i_Params);

private:
    static void CheckParts(std::string_view i_Id, std::size_t i_MaxParts, const char* i_What,
                           std::vector<LimitBreach>& o_Breaches);
    static void CheckNameLength(std::string_view i_Name, std::size_t i_Max, const char* i_Service,
                                std::vector<LimitBreach>& o_Breaches);
    static void CheckFacebookIdentifier(std::string_view i_Id, const char* i_What, const char* i_RulePrefix,
                                        std::vector<LimitBreach>& o_Breaches);
    static void CheckFacebookValues(const AnalyticsParams& i_Params, const char* i_What,
                                    std::vector<LimitBreach>& o_Breaches);
};

} // namespace th

/*
 * Declares three string lists, two of them with defaults, and binds each to a reflected field of
 * the same name.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The analytics section of the game settings: GameAnalytics custom dimensions.
class AnalyticsEditor {
public:
    // Each version is listed in a two-part and a three-part spelling; as strings, 0.1 and 0.1.0
    // are different values.
    std::vector<std::string> GameAnalyticsCustomDimensions01{"ConfigVersion_0.1", "ConfigVersion_0.1.0",
                                                             "ConfigVersion_0.2", "ConfigVersion_0.2.0",
                                                             "ConfigVersion_0.3", "ConfigVersion_0.3.0"};
    // The numbers jump from 5 to 10, so levels 6 to 9 have no entry.
    std::vector<std::string> GameAnalyticsCustomDimensions02{"LevelComplete_1", "LevelComplete_2",
                                                             "LevelComplete_3", "LevelComplete_4",
                                                             "LevelComplete_5", "LevelComplete_10"};
    std::vector<std::string> GameAnalyticsCustomDimensions03;

    static void Reflect(th::Reflector<AnalyticsEditor>& r) {
        // The quoted names are independent of the identifiers: renaming a member does not rename
        // its field.
        r.Field("GameAnalyticsCustomDimensions01", &AnalyticsEditor::GameAnalyticsCustomDimensions01)
            .Field("GameAnalyticsCustomDimensions02", &AnalyticsEditor::GameAnalyticsCustomDimensions02)
            .Field("GameAnalyticsCustomDimensions03", &AnalyticsEditor::GameAnalyticsCustomDimensions03);
    }
};

} // namespace VelmoraSDKSlim

/*
 * Sends vibrations to a haptics object that records them, then checks the recorded kinds, flags
 * and log line. A second test pins each kind to its integer value and name, so that reordering the
 * enum is noticed.
 */
#include "platform/device/RecordingHaptics.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace th {
namespace {

TEST(RecordingHaptics, RecordsEachVibrationInOrderAndLogsIt) {
    RecordingHaptics haptics;
    test::LogCapture log;
    haptics.Vibrate(eHapticKind::Success);
    haptics.Vibrate(eHapticKind::HeavyImpact, true, false);
    haptics.Vibrate(eHapticKind::Success);
    // 7 is the value of Default, so the raw integer comes back as that named kind.
    haptics.Vibrate(static_cast<eHapticKind>(7));
    EXPECT_EQ(haptics.Kinds(), (std::vector<eHapticKind>{eHapticKind::Success, eHapticKind::HeavyImpact,
                                                         eHapticKind::Success, eHapticKind::Default}));
    const auto entries = haptics.Entries();
    EXPECT_TRUE(entries[1].DefaultToRegularVibrate);
    EXPECT_FALSE(entries[1].AllowVibrationOnLegacyDevices);
    // Entry 0 was made with the kind alone, so it shows the default flags: false for the first,
    // true for the second.
    EXPECT_FALSE(entries[0].DefaultToRegularVibrate);
    EXPECT_TRUE(entries[0].AllowVibrationOnLegacyDevices);
    if constexpr (Log::k_Compiled) { EXPECT_TRUE(log.Has(eLogLevel::Info, {"HeavyImpact"})); }
    haptics.Clear();
    EXPECT_TRUE(haptics.Kinds().empty());
}

TEST(RecordingHaptics, KindValuesMatchTheKitsIntegers) {
    const std::pair<eHapticKind, const char*> kinds[] = {
        {eHapticKind::Selection, "Selection"},     {eHapticKind::Success, "Success"},
        {eHapticKind::Warning, "Warning"},         {eHapticKind::Failure, "Failure"},
        {eHapticKind::LightImpact, "LightImpact"}, {eHapticKind::MediumImpact, "MediumImpact"},
        {eHapticKind::HeavyImpact, "HeavyImpact"}, {eHapticKind::Default, "Default"}};
    // The table index is the expected integer, from Selection at 0 to Default at 7, so the rows
    // must stay in this order.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(kinds[i].first), i);
        EXPECT_STREQ(RecordingHaptics::KindName(kinds[i].first), kinds[i].second);
    }
    // A value outside the enum is named Default and does not fail.
    EXPECT_STREQ(RecordingHaptics::KindName(static_cast<eHapticKind>(42)), "Default");
}

} // namespace
} // namespace th

// The debug switches take effect only in a development build. This file is built twice: into
// test_kit_config as the development build it is, and into test_kit_config_release with the
// development define taken away, so both halves run in every test run.
#include "kit/config/DebugVariablesEditorBase.h"

#include <gtest/gtest.h>

namespace {
using VelmoraSDKSlim::DebugVariablesEditorBase;

// Both switches set; what they amount to depends on the build.
DebugVariablesEditorBase SwitchedOn() {
    DebugVariablesEditorBase d;
    EXPECT_FALSE(d.DebugMode());
    EXPECT_FALSE(d.ShowFPSCounter());
    d.SetDebugMode(true);
    d.SetShowFPSCounter(true);
    return d;
}

#if defined(TH_DEVELOPMENT_BUILD)
TEST(DebugSwitches, TheRuleOverBuildAndSwitches) {
    struct Case {
        bool Dev, Debug, Show, WantDebug, WantFps;
    };
    for (const Case& c : {Case{false, true, true, false, false}, Case{true, false, true, false, false},
                          Case{true, true, false, true, false}, Case{true, true, true, true, true}}) {
        EXPECT_EQ(DebugVariablesEditorBase::DebugModeFor(c.Dev, c.Debug), c.WantDebug);
        EXPECT_EQ(DebugVariablesEditorBase::ShowFPSCounterFor(c.Dev, c.Debug, c.Show), c.WantFps);
    }
}

TEST(DebugSwitches, TakeEffectInADevelopmentBuild) {
    static_assert(DebugVariablesEditorBase::k_IsDevelopmentBuild);
    const DebugVariablesEditorBase d = SwitchedOn();
    EXPECT_TRUE(d.DebugMode());
    EXPECT_TRUE(d.ShowFPSCounter());
}
#else
TEST(DebugSwitches, DoNothingInAReleaseBuild) {
    static_assert(!DebugVariablesEditorBase::k_IsDevelopmentBuild);
    const DebugVariablesEditorBase d = SwitchedOn();
    EXPECT_FALSE(d.DebugMode());
    EXPECT_FALSE(d.ShowFPSCounter());
}
#endif

} // namespace

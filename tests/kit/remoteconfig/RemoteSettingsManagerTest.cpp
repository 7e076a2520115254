// The once-per-run announcement: after a fetch completes, or 3 s after the Firebase-ready signal.
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/analytics/AnalyticsManagerBase.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteConfigTypes.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "tests/kit/remoteconfig/Announcements.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using VelmoraSDKSlim::AnalyticsManagerBase;
using VelmoraSDKSlim::RemoteSettingsManager;

// Signals go in through the static analytics event or a direct completion call, and results come
// out as booleans in m_Announced.Seen: true from a successful completion, false from the time-out.
// The engine is declared first because the manager is created in it. m_Announced is in place
// before the manager exists, so an announcement made during creation would be recorded too.
class RemoteSettingsManagerTest : public ::testing::Test {
protected:
    th::Engine m_Engine;
    th::test::Announcements m_Announced;
    RemoteSettingsManager* m_Manager =
        m_Engine.CreateObject("RemoteSettings")->AddComponent<RemoteSettingsManager>();
};

TEST_F(RemoteSettingsManagerTest, CreationRunsTheSetUp) {
    EXPECT_EQ(m_Manager->FirebaseRemoteConfig.ConfigDefaults.Count(), 15u);
    // The fallback is an empty string, so reading "1" proves that the marker was written while the
    // component was being created.
    EXPECT_EQ(VelmoraSDKSlim::PreferenceStore::Of(m_Engine).GetString("FlushDeviceConfig", ""), "1");
    // The event is static and outlives each fixture. An exact count of 2 therefore also requires
    // that listeners of earlier tests have unsubscribed.
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), 2u)
        << "the initial no-op and ours";
}

TEST_F(RemoteSettingsManagerTest, WithoutTheSignalNothingIsAnnounced) {
    // Ten seconds is well past the 3 s time-out, so a clock started by creation instead of by the
    // signal would show up here.
    th::test::RunFor(m_Engine, 10);
    EXPECT_TRUE(m_Announced.Seen.empty());
    EXPECT_FALSE(m_Manager->IsAnnounced());
}

TEST_F(RemoteSettingsManagerTest, TimeOutAnnouncesOnceThreeSecondsAfterTheSignal) {
    // This lead-in second separates the two possible starting points. Counted from creation, the
    // time-out would fall at 3 s, inside the next run, which ends at 3.75 s.
    th::test::RunFor(m_Engine, 1);
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    th::test::RunFor(m_Engine, 2.75f);
    EXPECT_TRUE(m_Announced.Seen.empty());
    // This frame completes the time-out: 2.75 + 0.25 = 3 s after the signal.
    m_Engine.Step(0.25f);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false});
    // A late completion and a second signal change nothing.
    m_Manager->onFirebaseRemotConfigUpdatedCompletion(true);
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    // Longer than one time-out, so a timer restarted by the second signal would have added another
    // entry.
    th::test::RunFor(m_Engine, 5);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false});
}

TEST_F(RemoteSettingsManagerTest, ASecondSignalWhileFetchingKeepsTheFirstTimeOut) {
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    th::test::RunFor(m_Engine, 2);
    // Raised 2 s into the wait. If it restarted the timer, the announcement would move from 3 s to
    // 5 s after the first signal.
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    th::test::RunFor(m_Engine, 1);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false}) << "3 s after the first signal";
    // Runs to 8 s, past the 5 s mark where a second timer would have fired.
    th::test::RunFor(m_Engine, 5);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false});
}

TEST_F(RemoteSettingsManagerTest, CompletionBeforeTheTimeOutWinsAndCancelsIt) {
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    th::test::RunFor(m_Engine, 1);
    m_Manager->onFirebaseRemotConfigUpdatedCompletion(true);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{true});
    // The pending call itself must be gone, which is stricter than firing and being ignored.
    EXPECT_FALSE(m_Manager->IsInvoking());
    th::test::RunFor(m_Engine, 5);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{true});
}

TEST_F(RemoteSettingsManagerTest, TimeOutFollowsTheSceneValueOnTheGameClock) {
    // Set before the signal, because the signal is what starts the wait.
    m_Manager->FirebaseRemoteConfigTimeout = 1;
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    // With the time scale at 0 the frames still run but game time stands still, so these 3 s use
    // up none of the 1 s time-out.
    m_Engine.GetTime().TimeScale = 0;
    th::test::RunFor(m_Engine, 3);
    EXPECT_TRUE(m_Announced.Seen.empty());
    m_Engine.GetTime().TimeScale = 1;
    th::test::RunFor(m_Engine, 1);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false});
}

TEST_F(RemoteSettingsManagerTest, ADisabledManagerDoesNotHearTheSignal) {
    m_Manager->SetEnabled(false);
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    // Outlasts the default 3 s, so silence here means that the signal started no timer.
    th::test::RunFor(m_Engine, 5);
    EXPECT_TRUE(m_Announced.Seen.empty());
}

TEST_F(RemoteSettingsManagerTest, ModesAndClearAll) {
    m_Manager->SetTestMode();
    EXPECT_EQ(m_Manager->FirebaseRemoteConfig.FetchTimeSpanHours, 0);
    m_Manager->SetProductionMode();
    EXPECT_EQ(m_Manager->FirebaseRemoteConfig.FetchTimeSpanHours, 6);
    th::IPreferenceStore& store = VelmoraSDKSlim::PreferenceStore::Of(m_Engine);
    store.SetInt("HighScore", 4);
    // Stores 3 over the built-in 1, so that reading 1 after the clear shows the stored value is
    // gone and the default applies again.
    m_Manager->FirebaseRemoteConfig.MaxContinueAmount.SetValue(3);
    m_Manager->ClearAllPrefs();
    EXPECT_FALSE(store.HasKey("HighScore"));
    // The flush marker goes with everything else, which makes a flush due at the next set-up.
    EXPECT_FALSE(store.HasKey("FlushDeviceConfig"));
    EXPECT_EQ(m_Manager->FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
}

TEST_F(RemoteSettingsManagerTest, InTheEditorWithIgnoreSetNoFetchStarts) {
    th::test::TempDir folder;
    { std::ofstream(folder / "remote.json") << R"({"MaxContinueAmount": 4})"; }
    // Both this flag and the ignore flag must be set before the first frame, since that is when
    // the signal arrives.
    m_Manager->SetRunningInEditor(true);
    m_Manager->IgnoreRemoteConfigInEditor = true;
    auto* source = m_Engine.CreateObject("RemoteConfig")->AddComponent<VelmoraSDKSlim::RemoteConfigSource>();
    source->Source = (folder / "remote.json").string();
    // The signal comes in the first frame (game time 0.25), so the time-out falls at 3.25.
    th::test::RunFor(m_Engine, 3.0f);
    // No request is waiting, so the false announced below comes from the time-out and not from a
    // failed fetch.
    EXPECT_EQ(source->PendingCount(), 0u);
    EXPECT_TRUE(m_Announced.Seen.empty());
    m_Engine.Step(0.25f);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false});
    // The file offers 4; the built-in 1 shows that it was not applied.
    EXPECT_EQ(m_Manager->FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
}

TEST(RemoteConfigRegistration, TypesAreRegistered) {
    // Called twice on purpose: repeated registration has to leave both types findable.
    VelmoraSDKSlim::RegisterRemoteConfigTypes();
    VelmoraSDKSlim::RegisterRemoteConfigTypes();
    for (const char* name : {"RemoteSettingsManager", "RemoteConfigSource"}) {
        const th::TypeInfo* info = th::TypeRegistry::Instance().Find(name);
        // An ASSERT rather than an EXPECT, because the next line dereferences info.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->IsComponent);
    }
}

} // namespace

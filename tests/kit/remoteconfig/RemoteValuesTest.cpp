// The remote parameters over the preference store: defaults, the snapshot, the one-time flush.
#include "kit/remoteconfig/FirebaseRemoteConfig.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using VelmoraSDKSlim::FirebaseRemoteConfig;
using VelmoraSDKSlim::RemoteValue;

// The expected parameters in snapshot order. They are compared as a sequence, so moving a row
// fails the test just as a changed value does. The explicit int32_t and std::string fix the kind
// of each value. The 15 rows match the count in the logged heading, so a new parameter has to
// change both.
const std::vector<std::pair<std::string, RemoteValue>> k_BuiltInDefaults = {
    {"ConfigVersion", std::string("0.1")},
    {"MaxContinueAmount", int32_t{1}},
    {"ABTestVersion", std::string("")},
    {"IsAdsEnabled", true},
    {"IsBannerEnabled", false},
    {"IsInterstitialEnabled", false},
    {"InterstitalSessionStartEnabled", false},
    {"InterstitialLevelCompleteCounter", int32_t{0}},
    {"InterstitialLevelFailedCounter", int32_t{0}},
    {"InterstitialMinLevel", int32_t{0}},
    {"IsRewardVideosEnabled", true},
    {"RewardVideoCoolDown", int32_t{0}},
    {"InterstitialCoolDown", int32_t{0}},
    {"IsTestSuiteEnabled", false},
    {"IsRateUsEnabled", true},
};

// Copies the snapshot into a vector so that a single comparison covers keys, values, order and
// length.
std::vector<std::pair<std::string, RemoteValue>> Snapshot(const FirebaseRemoteConfig& i_Config) {
    return {i_Config.ConfigDefaults.begin(), i_Config.ConfigDefaults.end()};
}

// m_Store refers to the store belonging to m_Engine, so the engine has to be declared first. The
// config objects are built without being handed an engine, yet they read and write this same
// store, which lets the tests plant values and inspect the results directly.
class RemoteValuesTest : public ::testing::Test {
protected:
    th::Engine m_Engine;
    th::IPreferenceStore& m_Store = VelmoraSDKSlim::PreferenceStore::Of(m_Engine);
};

TEST_F(RemoteValuesTest, FreshInstallFlushesStoredParametersAndReadsTheDefaults) {
    // Puts an integer under every parameter key, even the text ones, so that each key has
    // something for the flush to remove.
    for (const auto& [key, value] : k_BuiltInDefaults) m_Store.SetInt(key, 7);
    // 1 is the opposite of the built-in false. The value therefore reads true before the set-up
    // and false after it, which shows the flush taking effect.
    m_Store.SetInt("IsBannerEnabled", 1);
    m_Store.SetInt("HighScore", 12);
    FirebaseRemoteConfig config;
    EXPECT_TRUE(config.IsBannerEnabled.Value());
    // Must exist before SetUp, which writes the log text checked at the end.
    th::test::LogCapture log;
    config.SetUp();
    EXPECT_EQ(m_Store.GetString("FlushDeviceConfig", ""), "1");
    for (const auto& [key, value] : k_BuiltInDefaults) EXPECT_FALSE(m_Store.HasKey(key)) << key;
    EXPECT_EQ(m_Store.GetInt("HighScore", 0), 12) << "only parameter keys are flushed";
    EXPECT_EQ(Snapshot(config), k_BuiltInDefaults);
    EXPECT_FALSE(config.IsBannerEnabled.Value());
    EXPECT_EQ(config.ConfigVersion.Value(), "0.1");
    EXPECT_EQ(config.MaxContinueAmount.Value(), 1);
    EXPECT_TRUE(log.Has(th::eLogLevel::Info, {"Firebase-RemoteConfig-DefaultValues (Vars: 15):\n",
                                              "IsAdsEnabled = True\n", "ConfigVersion = 0.1\n"}));
}

TEST_F(RemoteValuesTest, SnapshotHoldsStoredValuesWhenNoFlushIsDue) {
    // The stored marker equals the config's own flush text, so the set-up leaves the stored
    // parameters alone.
    m_Store.SetString("FlushDeviceConfig", "1");
    m_Store.SetInt("MaxContinueAmount", 3);
    m_Store.SetInt("IsBannerEnabled", 1);
    FirebaseRemoteConfig config;
    config.SetUp();
    EXPECT_EQ(m_Store.GetInt("MaxContinueAmount", 0), 3);
    // The snapshot takes the stored 3 in place of the built-in 1, so "defaults" here means the
    // values in force at set-up.
    EXPECT_EQ(*config.ConfigDefaults.Find("MaxContinueAmount"), RemoteValue(int32_t{3}));
    EXPECT_EQ(*config.ConfigDefaults.Find("IsBannerEnabled"), RemoteValue(true));
    // After SetUp the snapshot is already filled, and filling it again is refused with an
    // exception.
    EXPECT_THROW(config.SetDefaults(), std::logic_error);

    // A build that ships another flush text wipes them once more.
    FirebaseRemoteConfig next;
    // Has to change before SetUp, which compares it with the stored marker. "2" against "1" makes
    // a flush due, so the stored 3 is wiped and MaxContinueAmount reads 1 again.
    next.FlushDeviceConfig = "2";
    next.SetUp();
    EXPECT_EQ(next.MaxContinueAmount.Value(), 1);
    EXPECT_EQ(m_Store.GetString("FlushDeviceConfig", ""), "2");
}

TEST_F(RemoteValuesTest, WrongKindStoredValuesReadAsTheDefault) {
    FirebaseRemoteConfig config;
    // Runs before the odd values are written; on this empty store the set-up flushes and would
    // remove them.
    config.SetUp();
    // Nothing is converted between kinds: the text "4" is not read as the number 4, and below, the
    // integer 2 is not read as the text "2".
    m_Store.SetString("MaxContinueAmount", "4");
    m_Store.SetInt("ConfigVersion", 2);
    m_Store.SetString("IsAdsEnabled", "1");
    m_Store.SetFloat("IsRateUsEnabled", 1.0f);
    // Even a whole-numbered float does not count as an integer, so the default 0 is read and not
    // 5.
    m_Store.SetFloat("RewardVideoCoolDown", 5.0f);
    EXPECT_EQ(config.MaxContinueAmount.Value(), 1);
    EXPECT_EQ(config.ConfigVersion.Value(), "0.1");
    EXPECT_TRUE(config.IsAdsEnabled.Value());
    EXPECT_TRUE(config.IsRateUsEnabled.Value());
    EXPECT_EQ(config.RewardVideoCoolDown.Value(), 0);
}

TEST_F(RemoteValuesTest, BooleansAreTrueOnlyForAStoredOne) {
    FirebaseRemoteConfig config;
    config.SetUp();
    // One parameter defaults to true and the other to false, which shows that a stored integer
    // decides the result whatever the default. A stored 2 gives false even for IsAdsEnabled,
    // whereas an entry of the wrong kind would give its default, true.
    for (auto* value : {&config.IsAdsEnabled, &config.IsBannerEnabled}) {
        for (auto [stored, expected] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
            m_Store.SetInt(value->Key, stored);
            EXPECT_EQ(value->Value(), expected) << value->Key << " stored as " << stored;
        }
        value->SetValue(true);
        // The fallback -1 tells a missing entry apart from a stored 0 or 1.
        EXPECT_EQ(m_Store.GetInt(value->Key, -1), 1);
        value->SetValue(false);
        EXPECT_EQ(m_Store.GetInt(value->Key, -1), 0);
    }
}

TEST_F(RemoteValuesTest, FloatAndStringKindsUseTheirStoreEntries) {
    // 1.5 and 0.25 are exact in binary floating point, so plain equality is enough.
    VelmoraSDKSlim::FirebaseFloatValue speed("Speed", 1.5f);
    VelmoraSDKSlim::FirebaseStringValue name("Name", "none");
    EXPECT_EQ(speed.Value(), 1.5f);
    EXPECT_EQ(name.Value(), "none");
    EXPECT_FALSE(m_Store.HasKey("Speed")); // construction does not write
    speed.SetValue(0.25f);
    name.SetValue("x");
    EXPECT_EQ(m_Store.GetFloat("Speed", 0), 0.25f);
    EXPECT_EQ(m_Store.GetString("Name", ""), "x");
}

TEST_F(RemoteValuesTest, SetToDefaultValueChangesTheDefaultAndOptionallyStores) {
    FirebaseRemoteConfig config;
    config.SetUp();
    // With false, the new default lives in this object alone: the value reads 20 because the key
    // is absent and the read falls back to it.
    config.InterstitialCoolDown.SetToDefaultValue(20, false);
    EXPECT_EQ(config.InterstitialCoolDown.Value(), 20);
    EXPECT_FALSE(m_Store.HasKey("InterstitialCoolDown"));
    config.InterstitialMinLevel.SetToDefaultValue(3, true);
    EXPECT_EQ(m_Store.GetInt("InterstitialMinLevel", 0), 3);
    FirebaseRemoteConfig fresh; // a new holder with the built-in default 0 still reads the stored 3
    EXPECT_EQ(fresh.InterstitialMinLevel.Value(), 3);
    // With the key gone, fresh falls back to its own built-in 0. The default of 3 was set on the
    // other object and reached this one through the store.
    m_Store.DeleteKey("InterstitialMinLevel");
    EXPECT_EQ(fresh.InterstitialMinLevel.Value(), 0);
}

TEST_F(RemoteValuesTest, InterstitialIsTimeBasedWhenEitherCoolDownIsPositive) {
    FirebaseRemoteConfig config;
    config.SetUp();
    struct Case {
        int RewardVideo, Interstitial;
        bool TimeBased, Disabled;
    };
    // Time-based needs at least one cool-down above zero; disabled means at least one is zero or
    // below. With 5 and 0 both hold, so the two are not opposites. Both negative behaves like both
    // zero, and 5 with 30 is the one case that is time-based and not disabled.
    for (Case c : {Case{0, 0, false, true}, Case{5, 0, true, true}, Case{0, 5, true, true},
                   Case{-1, -3, false, true}, Case{5, 30, true, false}}) {
        config.RewardVideoCoolDown.SetValue(c.RewardVideo);
        config.InterstitialCoolDown.SetValue(c.Interstitial);
        EXPECT_EQ(config.IsInterstitialTimeBased(), c.TimeBased) << c.RewardVideo << "/" << c.Interstitial;
        EXPECT_EQ(config.IsInterstitialOrRewardVideoDisabled(), c.Disabled)
            << c.RewardVideo << "/" << c.Interstitial;
    }
}

TEST(RemoteValuesRestart, FlushOnceThenStoredValuesSurviveRestarts) {
    th::test::TempDir folder;
    const auto file = folder / th::SqlitePreferenceStore::k_FileName;
    // Gives an engine a store backed by the shared file. It has to run before a config is used, so
    // that the config finds this store. The returned pointer belongs to the engine's preferences
    // system and is valid no longer than that engine.
    auto start = [&](th::Engine& i_Engine) {
        i_Engine.AddSystem<th::PreferencesSystem>(std::make_unique<th::SqlitePreferenceStore>(file),
                                                  folder.Path());
        return &i_Engine.FindSystem<th::PreferencesSystem>()->Store();
    };
    {
        // Each block stands for one run of the app: its engine is destroyed at the closing brace,
        // before the next one opens the same file.
        th::Engine engine;
        start(engine)->SetInt("IsBannerEnabled", 1); // left by an older build
    }
    {
        th::Engine engine;
        th::IPreferenceStore* store = start(engine);
        FirebaseRemoteConfig config;
        // The file holds a banner value but no marker, so this start flushes.
        config.SetUp();
        EXPECT_FALSE(config.IsBannerEnabled.Value());
        EXPECT_FALSE(store->HasKey("IsBannerEnabled"));
        // Written after the flush, so this value and the next must still be there in the following
        // run.
        config.IsBannerEnabled.SetValue(true);
        config.InterstitialMinLevel.SetToDefaultValue(3, true);
    }
    th::Engine engine;
    start(engine);
    FirebaseRemoteConfig config;
    // The marker saved by the previous run matches, so nothing is flushed this time.
    config.SetUp();
    EXPECT_TRUE(config.IsBannerEnabled.Value());
    EXPECT_EQ(config.InterstitialMinLevel.Value(), 3);
    EXPECT_EQ(*config.ConfigDefaults.Find("InterstitialMinLevel"), RemoteValue(int32_t{3}));
}

} // namespace

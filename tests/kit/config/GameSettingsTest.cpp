/*
 * Checks the kit's configuration types as plain objects, as assets loaded from the shipped JSON
 * files, and as objects created by name through the type registry. The tests that read JSON
 * register the config types first, and a loaded asset then serves as its class's static instance.
 * Two further tests follow settings into the engine: the debug flag reaches the log switch when
 * Managers is created, and the store ids reach whichever opener the engine holds.
 */
#include "kit/config/GameSettings.h"
#include "kit/config/AdConfiguration.h"
#include "kit/config/Constants.h"
#include "kit/config/GameSettingsData.h"
#include "kit/config/IStorePageOpener.h"
#include "kit/config/KitConfigTypes.h"
#include "kit/core/Managers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
using namespace VelmoraSDKSlim;

TEST(GameSettingsTest, FreshSettingsHaveTheirDefaults) {
    GameSettings s;
    EXPECT_TRUE(s.General.IsDebugEnabled);
    EXPECT_TRUE(s.General.GooglePlayId.empty());
    EXPECT_EQ(s.AdsMediation.MediationNetworks, eMediationNetworks::None);
    EXPECT_EQ(s.AdsMediation.IronSourceAndroidID, "None");
    EXPECT_EQ(s.AdsMediation.MAXInterstitialAdUnitIdAndroid, "[Please Set]");
    EXPECT_EQ(s.Analytics.GameAnalyticsCustomDimensions02.back(), "LevelComplete_10");
    EXPECT_TRUE(s.Analytics.GameAnalyticsCustomDimensions03.empty());
    EXPECT_EQ(s.RateUs.RateUsLevels, (std::vector<int>{6, 15, 25}));
    EXPECT_EQ(s.RateUs.RateUsPopupMode, ePopupMode::LevelComplete);
    EXPECT_STREQ(Constants::k_None, "None");
}

TEST(GameSettingsTest, ShippedFilesLoad) {
    RegisterKitConfigTypes();
    th::Engine e;
    auto& db = th::AssetDatabase::Of(e);
    auto& settings = db.Load<GameSettings>("config/GameSettings.json");
    EXPECT_TRUE(settings.General.IsDebugEnabled);
    EXPECT_EQ(settings.AdsMediation.MediationNetworks, eMediationNetworks::MAX);
    EXPECT_EQ(settings.RateUs.RateUsLevels, (std::vector<int>{6, 15, 25}));
    db.Load<GameSettingsData>("config/GameSettingsData.json");
    // Instance gives back the very object Load returned, so code using either one sees the same
    // settings.
    EXPECT_EQ(GameSettings::Instance(), &settings);
    EXPECT_NE(GameSettingsData::Instance(), nullptr);
}

TEST(GameSettingsTest, ManagersRootSwitchesLogOutputFromGeneralSection) {
    th::Engine e;
    auto s = std::make_unique<GameSettings>();
    s->General.IsDebugEnabled = false;
    // The settings go into the database before Managers is added, because the switch happens
    // within AddComponent: the check below follows without a Step.
    th::AssetDatabase::Of(e).Add(std::move(s));
    th::Log::SetEnabled(true);
    e.CreateObject("Managers")->AddComponent<Managers>();
    EXPECT_FALSE(th::Log::IsEnabled());
    // The log switch is static and outlives the engine, so it is turned back on for later tests.
    th::Log::SetEnabled(true);
}

struct RecordingStoreOpener : th::EngineSystem, IStorePageOpener {
    std::vector<std::pair<std::string, std::string>> Opened;
    void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) override {
        Opened.emplace_back(i_GooglePlayId, i_AppStoreId);
    }
};

TEST(GameSettingsTest, OpenAppStoreUrlPassesBothStoreIds) {
    th::Engine e;
    GeneralEditor general;
    general.GooglePlayId = "com.velmora.tidyhand";
    general.AppStoreId = "1234";
    general.OpenAppStoreURL(); // no opener registered: nothing happens
    auto& opener = e.AddSystem<RecordingStoreOpener>();
    // OpenAppStoreURL cannot know the test's own class, so the recorder is also made available
    // under the interface.
    e.AliasSystem<IStorePageOpener>(opener);
    general.OpenAppStoreURL();
    // One entry after two calls: the first call came before the opener was added and is not
    // replayed.
    ASSERT_EQ(opener.Opened.size(), 1u);
    EXPECT_EQ(opener.Opened[0], (std::pair<std::string, std::string>{"com.velmora.tidyhand", "1234"}));
}

TEST(GameSettingsTest, AdConfigurationReadsFromData) {
    RegisterKitConfigTypes();
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("AdConfiguration");
    ASSERT_NE(info, nullptr);
    auto made = info->Create();
    th::LoadContext ctx("promo.json", nullptr);
    info->Read(*made, th::Json::parse(R"({"Android": true, "AndroidAppID": "com.other.game"})"), ctx, {});
    auto& ad = dynamic_cast<AdConfiguration&>(*made);
    EXPECT_TRUE(ad.Android);
    EXPECT_EQ(ad.AndroidAppID, "com.other.game");
    // The JSON gives no value for IOS, so it still reads false.
    EXPECT_FALSE(ad.IOS);
}

} // namespace

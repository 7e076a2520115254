/*
 * Checks the game's configuration from its built-in values up to the packaged files. One test
 * reads a plainly constructed object, one loads the real assets through the shared instance, one
 * resizes a joystick in a bare engine, and one feeds a small JSON text through the type registry.
 * The tests share no fixture: each that needs an engine builds its own, and type registration
 * comes before the reading that depends on it.
 */
#include "game/config/GameConfig.h"
#include "game/config/GameConfigTypes.h"
#include "tests/game/support/GameTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/config/GameSettings.h"
#include "kit/config/GameSettingsData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace {

TEST(GameConfigTest, FreshConfigHasTheDefaults) {
    const GameConfig c;
    EXPECT_EQ(c.Input.InputMethod, eInputMethod::Joystick);
    EXPECT_FLOAT_EQ(c.Input.JoystickSize, 0.33f);
    EXPECT_FLOAT_EQ(c.Input.DragTheshold, 0);
    EXPECT_TRUE(c.Input.AutoPickBodies);
    EXPECT_TRUE(c.Input.AutoThrowBodies);
    EXPECT_TRUE(c.Input.AutoPickupHose);
    EXPECT_TRUE(c.Input.DisplayReleaseButton);
    EXPECT_FALSE(c.Input.ReverseInputWhenHoldingBody);
    EXPECT_FLOAT_EQ(c.GamePlay.MouvementSpeed, 5);
    EXPECT_FLOAT_EQ(c.GamePlay.RotationSpeed, 20);
    EXPECT_FLOAT_EQ(c.GamePlay.MouvementSpeedWhileHolding, 5);
    EXPECT_FLOAT_EQ(c.GamePlay.BloodToFloorRatio, 0.02f);
    EXPECT_FLOAT_EQ(c.Camera.MouvementSpeed, 5);
    EXPECT_TRUE(c.Levels.Levels.empty());
    EXPECT_FALSE(c.Debug.GodMode);
    EXPECT_FALSE(c.Debug.DebugMode());
    EXPECT_FALSE(c.Debug.FPSCounterTemplate);
    EXPECT_TRUE(c.ResolutionsData.ResolutionDatas().empty());
}

// Every packaged configuration file loads without an error line, and the lookup finds each asset.
TEST(GameConfigTest, ShippedAssetsLoadWithoutErrors) {
    // Registered before the configuration is loaded, since its level list brings in whole level
    // templates.
    th::test::RegisterShippedLevelTypes();
    std::vector<std::string> errors;
    // The sink keeps error lines only and captures a local vector by reference, so the previous
    // sink has to be back in place before this test returns.
    auto previous = th::Log::SetSink([&](th::eLogLevel i_Level, std::string_view i_Line) {
        if (i_Level == th::eLogLevel::Error) errors.emplace_back(i_Line);
    });
    th::Engine e;
    GameConfig* config = GameConfig::Instance();
    th::Log::SetSink(std::move(previous));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();

    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->AssetPath(), "config/GameConfig.json");
    EXPECT_FLOAT_EQ(config->Input.JoystickSize, 0.33f);
    ASSERT_GE(config->Levels.Levels.size(), 8u);
    for (std::size_t i = 0; i < config->Levels.Levels.size(); ++i) {
        ASSERT_TRUE(config->Levels.Levels[i]);
        const th::Template& level = *config->Levels.Levels[i];
        // The list order must match the file numbers: index 0 is templates/Level1.json, index 7 is
        // templates/Level8.json.
        EXPECT_EQ(level.AssetPath(), "templates/Level" + std::to_string(i + 1) + ".json");
        ASSERT_NE(level.Root(), nullptr);
        EXPECT_EQ(level.Root()->Name(), "Level" + std::to_string(i + 1));
        EXPECT_GT(level.Root()->ChildCount(), 0u);
    }
    ASSERT_NE(config->ResolutionsData.GetResolutionData(1920, 1080), nullptr);
    // A second call hands back the same object, not a fresh load.
    EXPECT_EQ(GameConfig::Instance(), config);
    ASSERT_NE(VelmoraSDKSlim::GameSettings::Instance(), nullptr);
    EXPECT_TRUE(VelmoraSDKSlim::GameSettings::Instance()->General.IsDebugEnabled);
    EXPECT_NE(VelmoraSDKSlim::GameSettingsData::Instance(), nullptr);
}

// Outside play the joystick is found by its tag and sized at twice JoystickSize of a phone's width
// (63.5 mm: 1000 pixels at 400 dpi).
TEST(GameConfigTest, ChangeJoystickSizeFindsTheTaggedJoystick) {
    th::Engine e;
    e.AddSystem<th::Screen>().Dpi = 400;
    GameConfig c;
    c.Input.ChangeJoystickSize(); // no joystick yet: nothing to do
    EXPECT_FALSE(c.Input.Joystick);
    th::GameObject* joystick = e.CreateObject("Joystick");
    joystick->SetTag("Joystick");
    auto* rect = joystick->AddComponent<th::RectTransform>();
    c.Input.JoystickSize = 0.25f;
    // 2 * 0.25 * 1000 pixels gives the 500 expected for both sides.
    c.Input.ChangeJoystickSize();
    EXPECT_EQ(c.Input.Joystick.Get(), joystick);
    EXPECT_FLOAT_EQ(rect->Width(), 500);
    EXPECT_FLOAT_EQ(rect->Height(), 500);
}

TEST(GameConfigTest, MissingMembersKeepDefaultsAndEnumsReadByName) {
    RegisterGameConfigTypes();
    th::Engine e;
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("GameConfig");
    ASSERT_NE(info, nullptr);
    auto made = info->Create();
    th::LoadContext ctx("GameConfig.json", nullptr);
    // Both values differ from the defaults (Joystick and 0.33), so the checks can't pass on an
    // ignored read. AutoPickBodies is missing from a section that is present, while RotationSpeed
    // belongs to a section missing altogether.
    info->Read(*made, th::Json::parse(R"({"Input": {"InputMethod": "Drag", "JoystickSize": 0.5}})"), ctx, {});
    // The reference cast throws if the registry made some other type, which fails the test.
    auto& c = dynamic_cast<GameConfig&>(*made);
    EXPECT_EQ(c.Input.InputMethod, eInputMethod::Drag);
    EXPECT_FLOAT_EQ(c.Input.JoystickSize, 0.5f);
    EXPECT_TRUE(c.Input.AutoPickBodies);
    EXPECT_FLOAT_EQ(c.GamePlay.RotationSpeed, 20);
}

} // namespace

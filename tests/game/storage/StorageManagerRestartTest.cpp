// The game's storage manager over one SQLite preference file across two start-ups.
#include "game/storage/GameStorageTypes.h"
#include "game/storage/StorageManager.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// One run of the game: the app installs the store from the data folder, then the scene starts.
struct GameRun {
    th::Engine Engine;
    StorageManager* Storage;
    explicit GameRun(const std::filesystem::path& i_Folder) {
        Engine.AddSystem<th::PreferencesSystem>(
            std::make_unique<th::SqlitePreferenceStore>(i_Folder / th::SqlitePreferenceStore::k_FileName),
            i_Folder);
        Storage = Engine.CreateObject("Storage")->AddComponent<StorageManager>();
        // What the game-flow manager does at its creation.
        Storage->SetGameOverSessionAttempts(0);
        Storage->SetGameWonSessionAttempts(0);
        Storage->SetCurrentLevel(Storage->HighScoreLevel());
        Engine.Step(1.f / 60);
    }
};

TEST(StorageManagerRestart, FreshInstallThenSecondStartUp) {
    th::test::TempDir folder;
    {
        GameRun first(folder.Path());
        StorageManager& s = *first.Storage;
        EXPECT_EQ(s.GameLaunchCount(), 1);
        EXPECT_TRUE(s.IsFirstLaunch());
        EXPECT_EQ(s.HighScoreLevel(), 1);
        EXPECT_EQ(s.CurrentLevel(), 1);
        EXPECT_TRUE(s.IsVibrationOn());
        EXPECT_FALSE(s.IsMusicMuted());
        EXPECT_FALSE(s.IsSFXMuted());
        // Play a little: fail level 1 once, win it, reach level 2 and fail it.
        s.SetGameOverSessionAttempts(1);
        s.SetGameWonSessionAttempts(1);
        s.SetCurrentLevel(2);
        s.SetGameOverSessionAttempts(2);
        s.SetCurrentScore(120);
        s.SetIsMusicMuted(true);
        s.SetExtendedVariablePersistent(7);
        s.ExtendedVariableNonPersistent = 7;
        s.InterstitialCoolDownCounter = 30;
        EXPECT_EQ(s.CurrentLevelAttempts(), 1);
    }
    GameRun second(folder.Path());
    StorageManager& s = *second.Storage;
    EXPECT_EQ(s.GameLaunchCount(), 2);
    EXPECT_FALSE(s.IsFirstLaunch());
    EXPECT_TRUE(s.IsFirstAttempt());
    EXPECT_EQ(s.HighScoreLevel(), 2);
    EXPECT_EQ(s.CurrentLevel(), 2);
    EXPECT_EQ(s.CurrentLevelAttempts(), 0); // start-up moves from level 0 to 2, which resets it
    EXPECT_EQ(s.TotalAttempts(), 2);
    EXPECT_EQ(s.TotalGameWins(), 1);
    EXPECT_EQ(s.HighScore(), 120);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_TRUE(s.IsMusicMuted());
    EXPECT_EQ(s.ExtendedVariablePersistent(), 7);
    EXPECT_EQ(s.ExtendedVariableNonPersistent, 0);
    EXPECT_EQ(s.InterstitialCoolDownCounter, 0);
}

// The game's two slots over the kit's base, on an in-memory store.
TEST(StorageManagerSlots, PersistentSlotLivesUnderItsKeyAndTheSessionSlotIsNeverStored) {
    th::Engine engine;
    th::IPreferenceStore& store = VelmoraSDKSlim::PreferenceStore::Of(engine);
    auto* s = engine.CreateObject("Storage")->AddComponent<StorageManager>();
    EXPECT_EQ(s->ExtendedVariablePersistent(), 0);
    s->SetExtendedVariablePersistent(5);
    EXPECT_EQ(store.GetInt("ExtendedVariablePersistent", -1), 5);
    store.SetInt("ExtendedVariablePersistent", -9); // taken as stored, not corrected
    EXPECT_EQ(s->ExtendedVariablePersistent(), -9);
    s->ExtendedVariableNonPersistent = 9;
    EXPECT_FALSE(store.HasKey("ExtendedVariableNonPersistent"));
}

TEST(StorageManagerRestart, RegisteredWithItsOrderAndFields) {
    RegisterGameStorageTypes();
    RegisterGameStorageTypes();
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("StorageManager");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsComponent);
    EXPECT_EQ(info->ExecutionOrder, -300);
    std::vector<std::string> names;
    for (const auto& f : th::RecordFields<StorageManager>::Get()) names.push_back(f.Name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"DontDestroyLoad", "m_IsSingletonLogsEnabled", "DefaultStartlevel",
                                        "InterstitialCoolDownCounter", "ExtendedVariableNonPersistent"}));
}

} // namespace

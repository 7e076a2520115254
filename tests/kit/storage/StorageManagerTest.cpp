// The storage manager's properties over an in-memory preference store, driven frame by frame.
#include "kit/storage/PreferenceStore.h"
#include "kit/storage/PrefsBool.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/MemoryPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/RecordingUrlOpener.h"
#include "tests/support/StandInStorageManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using VelmoraSDKSlim::PreferenceStore;

// Each test gets a new engine, an empty store and a storage component created in it. Creating the
// component already counts a launch, so the store is never quite empty when a test body begins.
// Setters are checked through m_Store and getters by writing to m_Store directly, which ties every
// property to its exact key.
class StorageManagerTest : public ::testing::Test {
protected:
    th::Engine m_Engine;
    th::IPreferenceStore& m_Store = PreferenceStore::Of(m_Engine);
    StorageManager* m_Storage = m_Engine.CreateObject("Storage")->AddComponent<StorageManager>();
};

TEST_F(StorageManagerTest, FreshValuesAndTheLaunchCount) {
    // Creation raised the absent count from 0 to 1, and a count of 1 is what makes this a first
    // launch.
    EXPECT_EQ(m_Storage->GameLaunchCount(), 1);
    EXPECT_TRUE(m_Storage->IsFirstLaunch());
    EXPECT_TRUE(m_Storage->IsFirstAttempt());
    // Nothing is stored under this key yet; the 1 is the scene's default start level.
    EXPECT_EQ(m_Storage->HighScoreLevel(), 1);
    EXPECT_EQ(m_Storage->CurrentLevel(), 0);
    EXPECT_TRUE(m_Storage->IsVibrationOn());
    EXPECT_FALSE(m_Storage->IsMusicMuted());
    EXPECT_FALSE(m_Storage->IsSFXMuted());
    for (int v :
         {m_Storage->CurrentLevelAttempts(), m_Storage->TotalAttempts(), m_Storage->TotalGameWins(),
          m_Storage->HighScore(), m_Storage->TotalVideosWatched(), m_Storage->TotalInterstitialsWatched()})
        EXPECT_EQ(v, 0);
    // Only the launch count was written at creation.
    EXPECT_TRUE(m_Store.HasKey("GameLaunchCount"));
    // Reading HighScoreLevel above returned a default without writing it back.
    EXPECT_FALSE(m_Store.HasKey("HighScoreLevel"));
}

TEST_F(StorageManagerTest, IntegerPropertiesLiveUnderTheirExactKeys) {
    // Pairs a key with its getter and setter as member pointers, so one loop checks every integer
    // property the same way.
    struct Key {
        const char* Name;
        int (StorageManager::*Get)() const;
        void (StorageManager::*Set)(int);
    };
    for (Key k :
         {Key{"GameLaunchCount", &StorageManager::GameLaunchCount, &StorageManager::SetGameLaunchCount},
          Key{"CurrentLevelAttempts", &StorageManager::CurrentLevelAttempts,
              &StorageManager::SetCurrentLevelAttempts},
          Key{"TotalAttempts", &StorageManager::TotalAttempts, &StorageManager::SetTotalAttempts},
          Key{"TotalGameWins", &StorageManager::TotalGameWins, &StorageManager::SetTotalGameWins},
          Key{"HighScore", &StorageManager::HighScore, &StorageManager::SetHighScore},
          Key{"HighScoreLevel", &StorageManager::HighScoreLevel, &StorageManager::SetHighScoreLevel},
          Key{"TotalVideosWatched", &StorageManager::TotalVideosWatched,
              &StorageManager::SetTotalVideosWatched},
          Key{"TotalInterstitialsWatched", &StorageManager::TotalInterstitialsWatched,
              &StorageManager::SetTotalInterstitialsWatched}}) {
        (m_Storage->*k.Set)(5);
        // The fallback -1 differs from 5, so a value stored under a misspelt key fails instead of
        // passing.
        EXPECT_EQ(m_Store.GetInt(k.Name, -1), 5) << k.Name;
        // Written behind the manager's back: the getter has to read the store afresh and not a
        // copy kept by the setter.
        m_Store.SetInt(k.Name, -9); // taken as stored, not corrected
        EXPECT_EQ((m_Storage->*k.Get)(), -9) << k.Name;
    }
}

TEST_F(StorageManagerTest, HighScoreLevelDefaultsToTheSceneStartLevel) {
    m_Storage->DefaultStartlevel = 4;
    EXPECT_EQ(m_Storage->HighScoreLevel(), 4);
    // 3 lies below the start level 4, so it is no new highest level and nothing is written.
    m_Storage->SetCurrentLevel(3);
    EXPECT_EQ(m_Storage->HighScoreLevel(), 4);
    EXPECT_FALSE(m_Store.HasKey("HighScoreLevel"));
}

TEST_F(StorageManagerTest, CurrentLevelResetsAttemptsOnChangeAndRaisesTheHighestLevel) {
    m_Storage->SetCurrentLevel(5);
    // Level 5 exceeds the default highest level 1, so it is stored at once.
    EXPECT_EQ(m_Store.GetInt("HighScoreLevel", -1), 5);
    // Setting 5 again is no change, so the 3 attempts stay. Moving to 6 clears them and raises the
    // highest level to 6. Going back to 2 clears them too, but the highest level stays at 5.
    struct Case {
        int NewLevel;
        int Attempts;
        int HighScoreLevel;
    };
    // Start each case at level 5 with 3 attempts on it.
    for (Case c : {Case{5, 3, 5}, Case{6, 0, 6}, Case{2, 0, 5}}) {
        // Written directly because the setter for the current level can raise this value but not
        // lower it, and the case for level 6 leaves it at 6.
        m_Store.SetInt("HighScoreLevel", 5);
        m_Storage->SetCurrentLevel(5);
        // Comes after the level is set, since a change of level would reset the attempts to 0.
        m_Storage->SetCurrentLevelAttempts(3);
        m_Storage->SetCurrentLevel(c.NewLevel);
        EXPECT_EQ(m_Storage->CurrentLevel(), c.NewLevel);
        EXPECT_EQ(m_Storage->CurrentLevelAttempts(), c.Attempts) << "to level " << c.NewLevel;
        EXPECT_EQ(m_Storage->HighScoreLevel(), c.HighScoreLevel) << "to level " << c.NewLevel;
    }
}

TEST_F(StorageManagerTest, GameOverAttemptsCountOnlyOnIncrease) {
    // The size of the jump does not matter: going up by two still counts as one attempt.
    m_Storage->SetGameOverSessionAttempts(2); // 0 → 2: one increase
    EXPECT_FALSE(m_Storage->IsFirstAttempt());
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalAttempts(), 1);
    m_Storage->SetGameOverSessionAttempts(2);
    // A decrease is accepted as the new session value, but it adds nothing to the lifetime
    // counters.
    m_Storage->SetGameOverSessionAttempts(1);
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 1);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalAttempts(), 1);
    // Measured from the lowered value 1, this is an increase again. With the step to 3 that makes
    // two more, 3 in all.
    m_Storage->SetGameOverSessionAttempts(2);
    m_Storage->SetGameOverSessionAttempts(3);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 3);
    EXPECT_EQ(m_Storage->TotalAttempts(), 3);
    EXPECT_EQ(m_Storage->TotalGameWins(), 0);
}

TEST_F(StorageManagerTest, WinsCountOnIncreaseAndEndTheFirstAttempt) {
    // Setting the value it already has is no win, so the first attempt is not over yet.
    m_Storage->SetGameWonSessionAttempts(0);
    EXPECT_TRUE(m_Storage->IsFirstAttempt());
    m_Storage->SetGameWonSessionAttempts(1);
    EXPECT_FALSE(m_Storage->IsFirstAttempt());
    m_Storage->SetGameWonSessionAttempts(1);
    m_Storage->SetGameWonSessionAttempts(2);
    // The steps 0 to 1 and 1 to 2 count; the repeated 1 does not.
    EXPECT_EQ(m_Storage->TotalGameWins(), 2);
    // Wins leave the attempts counter alone; the game-over setter is what raises it.
    EXPECT_EQ(m_Storage->TotalAttempts(), 0);
    EXPECT_EQ(m_Storage->GameWonSessionAttempts(), 2);
}

// A lifetime counter at the largest int stays there: counting on would wrap it negative (and a
// wrapped launch count makes the next start-up a first launch).
TEST_F(StorageManagerTest, CountersAtTheirLargestStayThere) {
    constexpr int k_Max = std::numeric_limits<int>::max();
    for (const char* key : {"GameLaunchCount", "CurrentLevelAttempts", "TotalAttempts", "TotalGameWins"})
        m_Store.SetInt(key, k_Max);
    // Both session values go from 0 to 1, an increase that would normally add one to the counters
    // already at their largest.
    m_Storage->SetGameOverSessionAttempts(1);
    m_Storage->SetGameWonSessionAttempts(1);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), k_Max);
    EXPECT_EQ(m_Storage->TotalAttempts(), k_Max);
    EXPECT_EQ(m_Storage->TotalGameWins(), k_Max);
    EXPECT_EQ(StorageManager::CountedUp(k_Max), k_Max);
    // Only the upper end is special; below it, counting up is a plain addition, even from a
    // negative value.
    EXPECT_EQ(StorageManager::CountedUp(-1), 0);
    // The next start-up.
    th::Engine next;
    // This second engine gets a memory store of its own, so that it represents a separate
    // start-up.
    next.AddSystem<th::PreferencesSystem>(std::make_unique<th::MemoryPreferenceStore>());
    // Must be stored before the component is created, because creation is when the launch is
    // counted.
    PreferenceStore::Of(next).SetInt("GameLaunchCount", k_Max);
    auto* storage = next.CreateObject("Storage")->AddComponent<StorageManager>();
    EXPECT_EQ(storage->GameLaunchCount(), k_Max);
    // A count wrapped to a negative number, or restarted at 1, could pass for a new install;
    // staying at the largest value does not.
    EXPECT_FALSE(storage->IsFirstLaunch());
}

TEST_F(StorageManagerTest, ScoreRaisesTheHighScoreOnly) {
    m_Storage->SetCurrentScore(40);
    // The lower score replaces the current score but leaves the high score at 40.
    m_Storage->SetCurrentScore(10);
    EXPECT_EQ(m_Storage->CurrentScore(), 10);
    EXPECT_EQ(m_Storage->HighScore(), 40);
    EXPECT_EQ(m_Store.GetInt("HighScore", -1), 40);
}

TEST_F(StorageManagerTest, BooleansAreTrueOnlyForAStoredOne) {
    struct Key {
        const char* Name;
        bool (StorageManager::*Get)() const;
    };
    // Vibration defaults to true and the mutes to false, so a stored 2 reading as false for all
    // three shows that it is not replaced by the default.
    for (Key k : {Key{"IsVibrationOn", &StorageManager::IsVibrationOn},
                  Key{"IsMusicMuted", &StorageManager::IsMusicMuted},
                  Key{"IsSFXMuted", &StorageManager::IsSFXMuted}}) {
        for (auto [stored, expected] :
             {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}, std::pair{-1, false}}) {
            m_Store.SetInt(k.Name, stored);
            EXPECT_EQ((m_Storage->*k.Get)(), expected) << k.Name << " stored as " << stored;
        }
    }
    m_Storage->SetIsMusicMuted(true);
    m_Storage->SetIsVibrationOn(false);
    EXPECT_EQ(m_Store.GetInt("IsMusicMuted", -1), 1);
    EXPECT_EQ(m_Store.GetInt("IsVibrationOn", -1), 0);
}

TEST_F(StorageManagerTest, SessionValuesAreNeverStored) {
    // Sets two of the session values, so that their keys would appear if the setters wrote them.
    // Level 1 does not exceed the default highest level.
    m_Storage->SetCurrentLevel(1);
    m_Storage->SetCurrentScore(0);
    for (const char* key :
         {"CurrentLevel", "CurrentScore", "GameOverSessionAttempts", "GameWonSessionAttempts"})
        EXPECT_FALSE(m_Store.HasKey(key)) << key;
}

TEST_F(StorageManagerTest, CoolDownCountsDownOnTheGameClock) {
    // The count drops on frames 5, 10 and 15. Four frames make exactly 1 s, which is not yet more
    // than 1, so a fifth is needed. Carrying the extra 0.25 s over would have brought the second
    // drop forward to frame 9.
    m_Storage->InterstitialCoolDownCounter = 3;
    // 0.25 s frames: a second has passed only on the fifth frame (1.25 s > 1), the excess is dropped.
    std::vector<int> seen;
    for (int i = 0; i < 16; ++i) {
        m_Engine.Step(0.25f);
        seen.push_back(m_Storage->InterstitialCoolDownCounter);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0}));

    m_Storage->InterstitialCoolDownCounter = 1;
    // Ten seconds of frames pass with game time stopped, and the counter must not move.
    m_Engine.GetTime().TimeScale = 0;
    for (int i = 0; i < 40; ++i) m_Engine.Step(0.25f);
    EXPECT_EQ(m_Storage->InterstitialCoolDownCounter, 1);
    m_Engine.GetTime().TimeScale = 1;
    for (int i = 0; i < 5; ++i) m_Engine.Step(0.25f);
    EXPECT_EQ(m_Storage->InterstitialCoolDownCounter, 0);
}

TEST_F(StorageManagerTest, ClearPrefsRemovesEveryKey) {
    m_Storage->SetHighScore(3);
    // A key the manager has no property for, to show that the whole store is cleared.
    m_Store.SetString("SomethingElse", "x");
    m_Storage->ClearPrefs();
    EXPECT_FALSE(m_Store.HasKey("HighScore"));
    EXPECT_FALSE(m_Store.HasKey("SomethingElse"));
    // 0 rather than 1: clearing does not count a launch again, since that happens at creation.
    EXPECT_EQ(m_Storage->GameLaunchCount(), 0);
}

TEST_F(StorageManagerTest, PrefsBoolReadsOneAsTrueAndAbsentAsTheDefault) {
    EXPECT_TRUE(VelmoraSDKSlim::PrefsBool::GetBool("Flag", true));
    // No store is passed in, yet the value appears in m_Store, so the helper uses the same store
    // as the manager.
    VelmoraSDKSlim::PrefsBool::SetBool("Flag", false);
    EXPECT_EQ(m_Store.GetInt("Flag", -1), 0);
    // A stored 0 wins over the default of true; the default is for an absent key.
    EXPECT_FALSE(VelmoraSDKSlim::PrefsBool::GetBool("Flag", true));
    m_Store.SetInt("Flag", 2);
    // Any stored integer other than 1 is false, and it does not fall back to the default.
    EXPECT_FALSE(VelmoraSDKSlim::PrefsBool::GetBool("Flag", true));
    VelmoraSDKSlim::PrefsBool::SetBool("Flag", true);
    EXPECT_TRUE(VelmoraSDKSlim::PrefsBool::GetBool("Flag", false));
}

TEST(StorageManagerFolder, OpensThePersistentFolderAsOneFileUrl) {
    th::Engine engine;
    // The folder name contains spaces and a semicolon, so splitting or rewriting it on the way to
    // the opener would change the result.
    engine.AddSystem<th::PreferencesSystem>(std::make_unique<th::MemoryPreferenceStore>(),
                                            "/tmp/th data; rm -rf x");
    auto* storage = engine.CreateObject("Storage")->AddComponent<StorageManager>();
    // Records the address instead of opening anything, so the test can compare exactly what was
    // handed over.
    th::RecordingUrlOpener opener;
    storage->SetUrlOpener(&opener);
    EXPECT_TRUE(storage->OpenPersistentPath());
    // One entry holding the whole path, with its characters left unescaped.
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"file:///tmp/th data; rm -rf x"}));
}

// Another manager reads storage in its own creation hook, whatever order the scene lists them in.
class ReadsStorageAtCreation : public th::Component {
public:
    // Stays at -1 if Awake never runs, which differs from both an uncounted 0 and the expected 1.
    int LaunchCountSeen = -1;
    void Awake() override {
        th::Component::Awake();
        // Instance() is dereferenced unchecked, so the storage manager has to be registered by the
        // time this runs.
        LaunchCountSeen = StorageManager::Instance()->GameLaunchCount();
    }
};

TEST(StorageManagerOrder, IsCreatedBeforeEveryOtherComponent) {
    th::Engine engine;
    ReadsStorageAtCreation* reader = nullptr;
    {
        // Holds back the creation hooks until the closing brace, so both components exist before
        // either wakes. Without the batch the reader would wake first, with no storage manager to
        // ask.
        th::Engine::CreationBatch batch(engine);
        // Added ahead of the storage manager on purpose, so that waking in plain creation order
        // would fail the test.
        reader = engine.CreateObject("Reader")->AddComponent<ReadsStorageAtCreation>();
        engine.CreateObject("Storage")->AddComponent<StorageManager>();
    }
    // Lower numbers wake earlier, so a negative order puts storage ahead of components left at the
    // default.
    EXPECT_EQ(StorageManager::k_ExecutionOrder, -300);
    // Seeing 1 means that the storage manager had not only been found but had already counted this
    // launch.
    EXPECT_EQ(reader->LaunchCountSeen, 1);
    EXPECT_EQ(StorageManager::Instance()->GameLaunchCount(), 1);
}

} // namespace

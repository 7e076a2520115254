// Remote values fetched from a JSON file or over HTTP into the stored parameters.
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "tests/kit/remoteconfig/Announcements.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using VelmoraSDKSlim::RemoteConfigSource;
using VelmoraSDKSlim::RemoteSettingsManager;

// The members depend on their order: the manager is created in the engine, and m_Config refers
// into the manager. They are destroyed in reverse, so m_Announced removes its listener before the
// engine goes and hears nothing of the teardown.
class RemoteConfigSourceTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test can have the path read.
    std::string Write(const std::string& i_Name, const std::string& i_Text) {
        std::ofstream(m_Folder / i_Name, std::ios::binary) << i_Text;
        return (m_Folder / i_Name).string();
    }
    // The source joins the scene after the manager's set-up, as the app builds it.
    RemoteConfigSource* AddSource(const std::string& i_Source) {
        auto* source = m_Engine.CreateObject("RemoteConfig")->AddComponent<RemoteConfigSource>();
        source->Source = i_Source;
        return source;
    }
    // Files are read off the main thread: wait for the documents, then let the source apply them.
    void StepOnceRead() {
        // With no source attached there is nothing to wait for, and this is a plain step. A failed
        // wait returns from this helper only, without the step, and the calling test carries on.
        if (RemoteConfigSource* source = m_Config.Source()) {
            ASSERT_TRUE(source->WaitForPendingFetches(std::chrono::seconds(10)));
        }
        m_Engine.Step(0.25f);
    }
    // The fallback of -1 tells a value that was never stored from the stored ones, which are all
    // positive in these tests.
    int StoredMaxContinue() {
        return VelmoraSDKSlim::PreferenceStore::Of(m_Engine).GetInt("MaxContinueAmount", -1);
    }

    th::test::TempDir m_Folder;
    th::Engine m_Engine;
    th::test::Announcements m_Announced;
    RemoteSettingsManager* m_Manager =
        m_Engine.CreateObject("RemoteSettings")->AddComponent<RemoteSettingsManager>();
    VelmoraSDKSlim::FirebaseRemoteConfig& m_Config = m_Manager->FirebaseRemoteConfig;
};

TEST_F(RemoteConfigSourceTest, AFileFetchStoresNewValuesAndAnnouncesTrue) {
    const std::string file = Write("remote.json", R"({"MaxContinueAmount": 4, "ConfigVersion": "0.2"})");
    // The path carries the file scheme here, while other tests pass it bare; the source takes
    // both.
    AddSource("file://" + file);
    m_Engine.Step(0.25f); // the source raises the signal; the manager fetches
    StepOnceRead();
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{true});
    EXPECT_EQ(StoredMaxContinue(), 4);
    EXPECT_EQ(m_Config.ConfigVersion.Value(), "0.2");

    std::vector<bool> again;
    m_Config.Fetch([&](bool i_Updated) { again.push_back(i_Updated); });
    EXPECT_TRUE(again.empty()) << "completions come in a later frame step";
    StepOnceRead();
    // The document has not changed since the first fetch, so 4 meets a stored 4 and the completion
    // reports no update.
    EXPECT_EQ(again, std::vector<bool>{false});
    // These are 20 frames of 0.25 s. A time-out still running would add a second entry to Seen.
    th::test::RunFor(m_Engine, 5);
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{true}) << "the time-out was cancelled";
}

TEST_F(RemoteConfigSourceTest, BadDocumentsKeepTheStoredValuesAndComplete) {
    struct Case {
        const char* Name;
        std::string Source;
        const char* Warning;
    };
    const std::vector<Case> cases = {
        {"malformed", Write("broken.json", R"({"MaxContinueAmount": 4)"), "not valid JSON"},
        {"not an object", Write("array.json", R"([{"MaxContinueAmount": 4}])"), "not a JSON object"},
        {"missing", (m_Folder / "absent.json").string(), "cannot be opened"},
    };
    // The stored 2 differs from the 4 in the documents, so a value taken from a bad one would
    // show.
    m_Config.MaxContinueAmount.SetValue(2);
    for (const Case& c : cases) {
        th::test::LogCapture log;
        RemoteConfigSource* source = AddSource(c.Source);
        std::vector<bool> done;
        m_Engine.Step(0.25f); // the source raises the signal; its own fetch announces
        // This fetch joins the one started by the signal, and the single wait below covers both.
        m_Config.Fetch([&](bool i_Updated) { done.push_back(i_Updated); });
        ASSERT_TRUE(source->WaitForPendingFetches(std::chrono::seconds(10))) << c.Name;
        m_Engine.Step(0.25f);
        EXPECT_EQ(done, std::vector<bool>{false}) << c.Name;
        EXPECT_EQ(StoredMaxContinue(), 2) << c.Name;
        EXPECT_TRUE(log.Has(th::eLogLevel::Warning, {c.Source, c.Warning})) << c.Name;
        // The object of this case stays in the scene, so its source is detached here before the
        // next case adds another.
        m_Config.SetSource(nullptr);
    }
    EXPECT_EQ(m_Announced.Seen, std::vector<bool>{false}) << "announced once, by the first failed fetch";
}

TEST_F(RemoteConfigSourceTest, MembersOfTheWrongKindAreSkippedAndUnknownOnesIgnored) {
    m_Config.MaxContinueAmount.SetValue(2);
    th::test::LogCapture log;
    // Apply is called directly, without file or fetch. The text "four" and the fraction 3.5 are no
    // integers, 3000000000 is above the 2147483647 a 32-bit int can hold, and 1 is no boolean.
    // That leaves IsBannerEnabled as the one value taken, and the returned true comes from it
    // alone.
    const bool changed = RemoteConfigSource::Apply(
        m_Config,
        R"({"MaxContinueAmount": "four", "InterstitialMinLevel": 3.5, "RewardVideoCoolDown": 3000000000,
            "IsBannerEnabled": true, "IsAdsEnabled": 1, "NotAParameter": 7})",
        "test.json");
    EXPECT_TRUE(changed);
    EXPECT_EQ(StoredMaxContinue(), 2);
    EXPECT_EQ(m_Config.InterstitialMinLevel.Value(), 0);
    EXPECT_EQ(m_Config.RewardVideoCoolDown.Value(), 0);
    EXPECT_TRUE(m_Config.IsBannerEnabled.Value());
    // This value is true with the member skipped, just as it would be with 1 read as true. The
    // warning checked below is what tells the two apart.
    EXPECT_TRUE(m_Config.IsAdsEnabled.Value());
    EXPECT_FALSE(VelmoraSDKSlim::PreferenceStore::Of(m_Engine).HasKey("NotAParameter"));
    for (const char* key :
         {"\"MaxContinueAmount\"", "\"InterstitialMinLevel\"", "\"RewardVideoCoolDown\"", "\"IsAdsEnabled\""})
        EXPECT_TRUE(log.Has(th::eLogLevel::Warning, {"test.json", key, "skipped"})) << key;
    EXPECT_FALSE(log.Has(th::eLogLevel::Warning, {"NotAParameter"}));
}

TEST_F(RemoteConfigSourceTest, AValueEqualToTheDefaultIsStoredButIsNoChange) {
    // The result speaks of the value a reader gets, not of the store. The default 1 already
    // applied, so nothing changes, yet the stored value goes from absent (-1 in StoredMaxContinue)
    // to 1.
    EXPECT_FALSE(RemoteConfigSource::Apply(m_Config, R"({"MaxContinueAmount": 1})", "test.json"));
    EXPECT_EQ(StoredMaxContinue(), 1);
}

TEST_F(RemoteConfigSourceTest, HttpFetches) {
    // The failing route still sends a well-formed document with a 5, so a source that ignored the
    // status code would be caught by the stored value.
    th::test::LoopbackServer server(
        {{"/config.json", th::test::LoopbackServer::Response(200, R"({"MaxContinueAmount": 4})")},
         {"/broken", th::test::LoopbackServer::Response(500, R"({"MaxContinueAmount": 5})")}});
    m_Manager->SetEnabled(false); // only the fetches below, not the manager's own on the signal
    struct Case {
        const char* Name;
        std::string Url;
        bool Updated;
        int Stored;
    };
    for (const Case& c : {Case{"server error", server.Url("/broken"), false, 2},
                          Case{"refused", th::test::LoopbackServer::RefusedUrl(), false, 2},
                          Case{"ok", server.Url("/config.json"), true, 4}}) {
        th::test::LogCapture log;
        // Set anew in each round, so that an expected 2 means "kept" whatever the round before
        // stored.
        m_Config.MaxContinueAmount.SetValue(2);
        RemoteConfigSource* source = AddSource(c.Url);
        m_Engine.Step(0.25f); // Start: attach and raise the signal
        std::vector<bool> done;
        m_Config.Fetch([&](bool i_Updated) { done.push_back(i_Updated); });
        ASSERT_TRUE(source->WaitForPendingFetches(std::chrono::seconds(20))) << c.Name;
        // The wait has ended, so the answer is already here, but the value may change only in the
        // Step that follows.
        EXPECT_EQ(StoredMaxContinue(), 2) << "applied on the main thread only";
        m_Engine.Step(0.25f);
        EXPECT_EQ(done, std::vector<bool>{c.Updated}) << c.Name;
        EXPECT_EQ(StoredMaxContinue(), c.Stored) << c.Name;
        if (!c.Updated) { EXPECT_TRUE(log.Has(th::eLogLevel::Warning, {"could not be read"})) << c.Name; }
        // Destroying the object also detaches its source from m_Config, so the next round starts
        // without one.
        m_Engine.DestroyImmediate(&source->GetGameObject());
    }
}

TEST_F(RemoteConfigSourceTest, WithoutASourceNothingIsSignalled) {
    AddSource("");
    // Forty frames leave ample room for a late signal or announcement to turn up.
    th::test::RunFor(m_Engine, 10);
    EXPECT_TRUE(m_Announced.Seen.empty());
    EXPECT_EQ(m_Config.Source(), nullptr);
}

TEST_F(RemoteConfigSourceTest, FetchesOfADestroyedManagerAreDropped) {
    AddSource(Write("remote.json", R"({"MaxContinueAmount": 4})"));
    m_Engine.Step(0.25f);
    StepOnceRead(); // the manager's own fetch
    RemoteConfigSource* source = m_Config.Source();
    ASSERT_NE(source, nullptr);
    m_Config.Fetch([](bool) { ADD_FAILURE() << "completion for a destroyed manager"; });
    // The fetch counts as pending from the call on, until a step delivers it or its holder goes.
    EXPECT_EQ(source->PendingCount(), 1u);
    m_Engine.DestroyImmediate(&m_Manager->GetGameObject());
    EXPECT_EQ(source->PendingCount(), 0u);
    // Had the dropped fetch survived, this step would deliver it and run the failing completion.
    m_Engine.Step(0.25f);
}

// The test relies on completions running in the order of the Fetch calls: the manager's
// configuration asks first, so its completion can remove the other holder while that one's fetch
// is still waiting its turn.
TEST_F(RemoteConfigSourceTest, ACompletionThatDestroysAnotherHolderDropsItsReadyFetch) {
    AddSource(Write("remote.json", R"({"MaxContinueAmount": 4})"));
    m_Engine.Step(0.25f);
    StepOnceRead(); // the manager's own fetch
    RemoteConfigSource* source = m_Config.Source();
    ASSERT_NE(source, nullptr);
    // Both fetches are ready in the same step; the first completion takes the second holder away.
    auto other = std::make_unique<VelmoraSDKSlim::FirebaseRemoteConfig>();
    // Both holders share one source, which therefore has to keep track of whose fetch is whose.
    other->SetSource(source);
    std::vector<bool> done;
    m_Config.Fetch([&](bool i_Updated) {
        done.push_back(i_Updated);
        // This runs while the source is still handing out completions, so the source must cope
        // with its list of fetches shrinking in the middle of that.
        other.reset();
    });
    other->Fetch([](bool) { ADD_FAILURE() << "completion for a destroyed holder"; });
    EXPECT_EQ(source->PendingCount(), 2u);
    StepOnceRead();
    EXPECT_EQ(done, std::vector<bool>{false}) << "the manager's own fetch already stored the value";
    EXPECT_EQ(source->PendingCount(), 0u);
}

// The source is destroyed from inside its own delivery, so it may not touch its own members or the
// second fetch once the first completion returns.
TEST_F(RemoteConfigSourceTest, ACompletionMayDestroyTheSource) {
    AddSource(Write("remote.json", R"({"MaxContinueAmount": 4})"));
    m_Engine.Step(0.25f);
    StepOnceRead(); // the manager's own fetch
    RemoteConfigSource* source = m_Config.Source();
    ASSERT_NE(source, nullptr);
    int completions = 0;
    for (int i = 0; i < 2; ++i)
        m_Config.Fetch([&](bool) {
            ++completions;
            m_Engine.DestroyImmediate(&source->GetGameObject());
        });
    StepOnceRead();
    EXPECT_EQ(completions, 1) << "the second fetch went with its source";
    // The local pointer dangles by now, so the check asks the configuration, which must have let
    // go of the source.
    EXPECT_EQ(m_Config.Source(), nullptr);
}

} // namespace

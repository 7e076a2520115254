/*
 * Calls the Facebook, GameAnalytics and AppsFlyer clients and checks the rows they leave in one
 * shared in-memory record. All clients of an engine write to the same list, so its order is the
 * order of the calls. Events are recorded at once, while answers to a start-up call come only when
 * the engine steps, so those tests step between the call and the check. The last test needs no
 * engine and checks the parameter list that the rows carry.
 */
#include "platform/sdk/analytics/AnalyticsSdk.h"
#include "tests/support/AnalyticsPrinting.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace th {
namespace {

// The engine must stay declared before the reference, because members are set up in that order and
// the SDK is fetched from the engine. Each test gets a new engine and so starts with no rows.
struct Sdk : ::testing::Test {
    Engine engine;
    AnalyticsSdk& sdk = AnalyticsSdk::Of(engine);
    const std::vector<AnalyticsRecord>& Rows() { return sdk.Memory()->Records(); }
};

TEST_F(Sdk, OfAddsOneSdkOverMemory) {
    EXPECT_EQ(&AnalyticsSdk::Of(engine), &sdk);
    ASSERT_NE(sdk.Memory(), nullptr);
}

TEST_F(Sdk, FacebookInitCompletesAtTheNextFrame) {
    int completions = 0;
    sdk.Facebook().Init([&] { ++completions; });
    EXPECT_FALSE(sdk.Facebook().IsInitialized());
    engine.Step(0.016f);
    EXPECT_TRUE(sdk.Facebook().IsInitialized());
    // The second step shows that the completion runs once and not at every frame.
    engine.Step(0.016f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Sdk, ABreachIsAWarningRowAfterTheUnchangedEvent) {
    // Moves the clock off zero, so that the time in the row is known to come from the engine.
    engine.Step(0.5f);
    const std::string longName(41, 'n');
    sdk.Facebook().LogAppEvent(longName, std::nullopt, {{"k", std::string("v")}});
    // The event is kept whole, with its long name, and the warning is a second row that names the
    // rule and what broke it.
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].Kind, eAnalyticsRecordKind::Event);
    EXPECT_EQ(Rows()[0].Name, longName);
    EXPECT_EQ(Rows()[0].Params, (AnalyticsParams{{"k", std::string("v")}}));
    EXPECT_DOUBLE_EQ(Rows()[0].Time, 0.5);
    EXPECT_EQ(Rows()[1].Kind, eAnalyticsRecordKind::Warning);
    EXPECT_EQ(Rows()[1].Name, longName);
    EXPECT_EQ(*Rows()[1].Params.Find("rule"), AnalyticsValue(std::string("name_length")));
    EXPECT_EQ(*Rows()[1].Params.Find("of"), AnalyticsValue(std::string("event")));
}

TEST_F(Sdk, GameAnalyticsShapes) {
    GameAnalyticsClient& ga = sdk.GameAnalytics();
    ga.AddDesignEvent("a:b", 2.5f);
    // Setting the dimension writes no row itself and does not touch the row before it. It is added
    // to later events, as the third row shows.
    ga.SetCustomDimension01("ConfigVersion_0.1");
    ga.AddProgressionEvent(eGAProgressionStatus::Complete, "07");
    ga.AddDesignEvent("c");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].Kind, eAnalyticsRecordKind::Design);
    EXPECT_EQ(Rows()[0].Params, (AnalyticsParams{{"value", 2.5}}));
    EXPECT_EQ(Rows()[1].Kind, eAnalyticsRecordKind::Progression);
    EXPECT_EQ(Rows()[1].Name, "Complete:07");
    EXPECT_EQ(Rows()[2].Params, (AnalyticsParams{{"custom_01", std::string("ConfigVersion_0.1")}}));
}

struct Listener : IAppsFlyerConversionListener {
    std::vector<std::string> Got;
    // The view may not outlive the call, so the text is copied. The failure handlers keep nothing,
    // so a failure would leave the list empty and fail the test.
    void onConversionDataSuccess(std::string_view i_D) override { Got.emplace_back(i_D); }
    void onConversionDataFail(std::string_view) override {}
    void onAppOpenAttribution(std::string_view) override {}
    void onAppOpenAttributionFailure(std::string_view) override {}
};

TEST_F(Sdk, AppsFlyerAnswersAStartAtTheNextFrameAndNeverRecordsItsKey) {
    Listener listener;
    AppsFlyerClient& af = sdk.AppsFlyer();
    af.InitSDK("secret-dev-key", "com.example", &listener);
    af.StartSDK();
    EXPECT_TRUE(listener.Got.empty());
    engine.Step(0.016f);
    // A second frame would reveal an answer that is given more than once.
    engine.Step(0.016f);
    EXPECT_EQ(listener.Got, std::vector<std::string>{AppsFlyerClient::k_OrganicConversionData});
    af.SendEvent("app_launch", {{"GameLaunchCount", std::string("1")}});
    af.AFLog("didReceiveConversionData", listener.Got[0]);
    // Only the event and the log line make rows; InitSDK and StartSDK leave none.
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].Kind, eAnalyticsRecordKind::Log);
    for (const AnalyticsRecord& r : Rows()) EXPECT_EQ(r.Params.ToJson().find("secret"), std::string::npos);
}

TEST(AnalyticsParams, KeepsTheFirstValueOfAKeyAndWritesOrderedJson) {
    AnalyticsParams p{{"b", std::int64_t{1}}, {"a", std::string("x\"y")}};
    // A key already present keeps its value 1, and the false result tells the caller. The JSON
    // follows the order of insertion, b, a, c, and escapes the quote inside the text.
    EXPECT_FALSE(p.TryAdd("b", 2.0));
    EXPECT_TRUE(p.TryAdd("c", 0.5));
    EXPECT_EQ(p.ToJson(), R"({"b":1,"a":"x\"y","c":0.5})");
}

} // namespace
} // namespace th

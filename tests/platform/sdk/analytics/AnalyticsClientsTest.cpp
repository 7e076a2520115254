/*
 * Drives the four analytics clients through a real engine and checks the rows they leave in the
 * SDK's in-memory record list. The fixture gives each client test a fresh engine and SDK; the test
 * makes its calls, then reads the rows in the order they were made. Answers to Init and StartSDK
 * arrive only when the engine steps, so those tests look both before and after a step. The last
 * test needs no engine and covers the parameter container alone.
 */
#include "platform/sdk/analytics/AnalyticsSdk.h"
#include "tests/support/AnalyticsPrinting.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace th {
namespace {

struct Sdk : ::testing::Test {
    Engine engine;
    // Built from engine, so it has to stay declared after it: members are initialised in
    // declaration order.
    AnalyticsSdk& sdk = AnalyticsSdk::Of(engine);
    // Asks Memory() again at each call and doesn't check it for null; the first test asserts that
    // it is set.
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
    // The second step shows that the callback runs once and not at every frame.
    engine.Step(0.016f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Sdk, ABreachIsAWarningRowAfterTheUnchangedEvent) {
    // Moves the clock off zero, so that the row's Time of 0.5 can only come from stepped time.
    engine.Step(0.5f);
    // One character over: 40 is the longest name accepted, so 41 draws name_length.
    const std::string longName(41, 'n');
    sdk.Facebook().LogAppEvent(longName, std::nullopt, {{"k", std::string("v")}});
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
    // The list comes before the choice, since choosing a value outside it would add a warning row.
    // Neither call leaves a row when valid, hence three rows for three events.
    ga.SetAvailableCustomDimensions01({"ConfigVersion_0.1"});
    ga.AddDesignEvent("a:b", 2.5f);
    ga.SetCustomDimension01("ConfigVersion_0.1");
    ga.AddProgressionEvent(eGAProgressionStatus::Complete, "07");
    ga.AddDesignEvent("c");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].Kind, eAnalyticsRecordKind::Design);
    // Sent before SetCustomDimension01, so it carries only its value; the dimension shows up on
    // the design event sent after the choice.
    EXPECT_EQ(Rows()[0].Params, (AnalyticsParams{{"value", 2.5}}));
    EXPECT_EQ(Rows()[1].Kind, eAnalyticsRecordKind::Progression);
    EXPECT_EQ(Rows()[1].Name, "Complete:07");
    EXPECT_EQ(Rows()[2].Params, (AnalyticsParams{{"custom_01", std::string("ConfigVersion_0.1")}}));
}

// Each client checks what its service documents; every breach follows the call, which is kept as
// it came (the rows name the rule and what kind of call broke it).
TEST_F(Sdk, EachClientWarnsAfterWhatBreaksItsServicesLimits) {
    // 101 three-byte characters make 303 bytes, one character above the limit of 100 for a
    // property value.
    const std::string euro101 = [] {
        std::string s;
        for (int i = 0; i < 101; ++i) s += "\xe2\x82\xac";
        return s;
    }();
    sdk.Facebook().LogAppEvent("e", std::nullopt, {{"a.b", std::string("v")}});
    sdk.Facebook().UpdateUserProperties({{"k", euro101}});
    // An integer is the breach here: the AppsFlyer check takes string values only.
    sdk.AppsFlyer().SendEvent("ad_banner", {{"Count", std::int64_t{3}}});
    sdk.AppMetrica().ReportEvent("", {{"level", std::int64_t{1}}});
    GameAnalyticsClient& ga = sdk.GameAnalytics();
    ga.SetAvailableCustomDimensions01({"ConfigVersion_0.1"});
    // One character above the 32 allowed for an entry of the list.
    ga.SetAvailableCustomDimensions02({std::string(33, 'x')});
    // Not in the list set above, so it draws a warning, yet it stays chosen and goes out with the
    // design event that follows.
    ga.SetCustomDimension01("ConfigVersion_9");
    ga.AddDesignEvent("a");

    std::vector<std::string> rows;
    for (const AnalyticsRecord& r : Rows()) {
        // Flattens a row to one line, so that a single comparison covers order, service, kind and
        // rule; the first warning reads "facebook warning key_characters of event e".
        std::string row = std::string(ServiceName(r.Service)) + " " + std::string(RecordKindName(r.Kind));
        if (r.Kind == eAnalyticsRecordKind::Warning)
            row += " " + std::get<std::string>(*r.Params.Find("rule")) + " of " +
                   std::get<std::string>(*r.Params.Find("of"));
        rows.push_back(row + " " + r.Name);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "facebook event e",
                        "facebook warning key_characters of event e",
                        "facebook user_properties user_properties",
                        "facebook warning value_length of user_properties user_properties",
                        "appsflyer event ad_banner",
                        "appsflyer warning value_type of event ad_banner",
                        "appmetrica event ",
                        "appmetrica warning name_length of event ",
                        "gameanalytics warning dimension_length of custom_dimensions custom_dimensions_02",
                        "gameanalytics warning dimension_value of custom_dimension custom_01",
                        "gameanalytics design a",
                    }));
    EXPECT_EQ(Rows()[2].Params.Find("k")->index(), 0u);
    EXPECT_EQ(std::get<std::string>(*Rows()[2].Params.Find("k")), euro101) << "sent unchanged";
    EXPECT_EQ(Rows().back().Params, (AnalyticsParams{{"custom_01", std::string("ConfigVersion_9")}}))
        << "kept all the same";
}

// Keeps successful answers only; a failure would show as a missing entry in Got.
struct Listener : IAppsFlyerConversionListener {
    std::vector<std::string> Got;
    // Copies the text, as a view gives no promise about its life after the call.
    void onConversionDataSuccess(std::string_view i_D) override { Got.emplace_back(i_D); }
    void onConversionDataFail(std::string_view) override {}
    void onAppOpenAttribution(std::string_view) override {}
    void onAppOpenAttributionFailure(std::string_view) override {}
};

TEST_F(Sdk, AppsFlyerAnswersAStartAtTheNextFrameAndNeverRecordsItsKey) {
    // Handed over as a raw pointer, so it must outlive both steps.
    Listener listener;
    AppsFlyerClient& af = sdk.AppsFlyer();
    af.InitSDK("secret-dev-key", "com.example", &listener);
    af.StartSDK();
    EXPECT_TRUE(listener.Got.empty());
    engine.Step(0.016f);
    // A second step proves one answer per start.
    engine.Step(0.016f);
    EXPECT_EQ(listener.Got, std::vector<std::string>{AppsFlyerClient::k_OrganicConversionData});
    af.SendEvent("app_launch", {{"GameLaunchCount", std::string("1")}});
    af.AFLog("didReceiveConversionData", listener.Got[0]);
    // The event and the log line; InitSDK and StartSDK leave no rows.
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].Kind, eAnalyticsRecordKind::Log);
    // Looks in every row's parameters for a piece of the key given to InitSDK.
    for (const AnalyticsRecord& r : Rows()) EXPECT_EQ(r.Params.ToJson().find("secret"), std::string::npos);
}

TEST(AnalyticsParams, KeepsTheFirstValueOfAKeyAndWritesOrderedJson) {
    AnalyticsParams p{{"b", std::int64_t{1}}, {"a", std::string("x\"y")}};
    // "b" already holds 1, so the call returns false and 1 stays.
    EXPECT_FALSE(p.TryAdd("b", 2.0));
    EXPECT_TRUE(p.TryAdd("c", 0.5));
    // Keys keep the order they were added in (b, a, c), not a sorted one, and the quote inside the
    // text is escaped.
    EXPECT_EQ(p.ToJson(), R"({"b":1,"a":"x\"y","c":0.5})");
}

} // namespace
} // namespace th

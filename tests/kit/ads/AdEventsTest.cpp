// The ad event holders: a request starts from the global listeners as they stand and adds its own
// callbacks after them; the error record's two constructors.
#include "kit/ads/BannerEvents.h"
#include "kit/ads/IAdNetworkError.h"
#include "kit/ads/InterstitialEvents.h"
#include "kit/ads/RewardVideoEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how the banner, interstitial and reward holders combine listeners, and how the error
// record reads its code. Most tests subscribe lambdas that write "who@placement" into a Log, raise
// the holder's events by hand and compare the lines, so both the call order and the placement
// passed along are verified. ResetCallbacks rebuilds a request's lists from a global holder plus
// the request's own callbacks, while InjectCallBacks merges or replaces lists on an existing
// holder. The lambdas capture the Log by reference, so it has to outlive the raising calls.
struct Log {
    std::vector<std::string> Lines;
    void Add(const std::string& i_Who, const std::string& i_Placement) {
        Lines.push_back(i_Who + "@" + i_Placement);
    }
};

TEST(AdEventHolders, ARequestHearsTheGlobalListenersFirstAndItsOwnCallbackLast) {
    Log log;
    InterstitialEvents global, request;
    global.ShownEvent.AddLambda([&](const std::string& p) { log.Add("global1", p); });
    global.ShownEvent.AddLambda([&](const std::string& p) { log.Add("global2", p); });
    // The global listeners are taken over at this moment, so what is added to global later does
    // not reach this request. The null callbacks leave their events with no listener of the
    // request's own.
    request.ResetCallbacks(
        global, [&](const std::string& p) { log.Add("request", p); }, nullptr, nullptr, nullptr, "level_end");
    // Subscribed after the reset: not heard for this request, heard for the next one.
    global.ShownEvent.AddLambda([&](const std::string& p) { log.Add("late", p); });
    request.OnShownSuccess();
    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"global1@level_end", "global2@level_end", "request@level_end"}));

    log.Lines.clear();
    // The second reset starts again from global, which now has three listeners, and passes no
    // callback of its own. That is why "late" appears and "request" does not.
    request.ResetCallbacks(global, nullptr, nullptr, nullptr, nullptr, "None");
    request.OnShownSuccess();
    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"global1@level_end", "global2@level_end", "late@level_end"}))
        << "a \"None\" placement keeps the earlier one, and the earlier request's callback is gone";
}

TEST(AdEventHolders, ACallbackSubscribedGloballyAndPassedToTheRequestRunsTwice) {
    int calls = 0;
    BannerEvents global, request;
    const BannerShown callback = [&](const std::string&) { ++calls; };
    global.ShownEvent.AddLambda(callback);
    // The same callback arrives once through the global list and once as the request's own, and
    // nothing removes the duplicate, so a single OnShown counts 2.
    request.ResetCallbacks(global, callback, nullptr, nullptr, nullptr, "None");
    request.OnShown();
    EXPECT_EQ(calls, 2);
}

TEST(AdEventHolders, ALateEventForAnEarlierRequestReachesTheNewerRequestsCallbacks) {
    Log log;
    RewardVideoEvents global, holder;
    holder.ResetCallbacks(
        global, nullptr, nullptr, [&](const std::string& p, bool) { log.Add("first", p); }, nullptr, "shop");
    // The same holder is reset while the first showing is still open. Its callbacks and placement
    // are both replaced, so nothing remains that could tell the first request's events apart.
    holder.ResetCallbacks(
        global, nullptr, nullptr, [&](const std::string& p, bool) { log.Add("second", p); }, nullptr,
        "revive");
    holder.OnClosed(true); // the network reporting the first showing's close only now
    EXPECT_EQ(log.Lines, std::vector<std::string>{"second@revive"});
}

TEST(AdEventHolders, EveryListOfEachHolderIsResetAndRaisedWithItsArguments) {
    Log log;
    BannerEvents banner, bannerGlobal;
    banner.ResetCallbacks(
        bannerGlobal, [&](const std::string& p) { log.Add("shown", p); },
        [&](const std::string& p) { log.Add("hidden", p); },
        [&](const std::string& p, const IAdNetworkError& e) { log.Add("failed " + e.ToString(), p); },
        [&](const std::string& p) { log.Add("destroyed", p); }, "b");
    banner.OnShown();
    banner.OnHidden();
    banner.OnDestroyed();
    // The error reaches the listener as an argument and prints as "code : description", here "204
    // : unit". Events are raised by hand, so the expected lines follow the order of these calls,
    // not the order of the callback parameters.
    banner.OnFailed(IAdNetworkError(204, "unit"));

    InterstitialEvents interstitial, interstitialGlobal;
    interstitial.ResetCallbacks(
        interstitialGlobal, [&](const std::string& p) { log.Add("shown", p); },
        [&](const std::string& p) { log.Add("open", p); }, [&](const std::string& p) { log.Add("close", p); },
        [&](const std::string& p, const IAdNetworkError& e) { log.Add("failed " + e.ToString(), p); }, "i");
    interstitial.OnOpened();
    interstitial.OnShownSuccess();
    interstitial.OnClosed();
    interstitial.OnShownFailed(IAdNetworkError(-24, "unit"));

    RewardVideoEvents reward, rewardGlobal;
    reward.ResetCallbacks(
        rewardGlobal, [&](const std::string& p) { log.Add("success", p); },
        [&](const std::string& p) { log.Add("open", p); },
        [&](const std::string& p, bool ok) { log.Add(ok ? "close true" : "close false", p); },
        [&](const std::string& p, const IAdNetworkError& e) { log.Add("failed " + e.ToString(), p); }, "r");
    reward.OnOpened();
    reward.OnSuccess();
    // The flag passed here must reach the listener unchanged; false is logged as "close false".
    reward.OnClosed(false);
    reward.OnFailed(IAdNetworkError(100, "unit"));

    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"shown@b", "hidden@b", "destroyed@b", "failed 204 : unit@b", "open@i",
                                        "shown@i", "close@i", "failed -24 : unit@i", "open@r", "success@r",
                                        "close false@r", "failed 100 : unit@r"}));
}

TEST(AdEventHolders, InjectAppendsAfterTheOwnListenersOrReplacesThem) {
    Log log;
    BannerEvents own, other;
    own.PlacementId = "mine";
    own.ShownEvent.AddLambda([&](const std::string& p) { log.Add("own", p); });
    other.ShownEvent.AddLambda([&](const std::string& p) { log.Add("other", p); });
    other.PlacementId = "theirs";
    // With true, the other holder's listeners go behind the existing ones: the next OnShown logs
    // "own" and then "other", both with the placement "mine".
    own.InjectCallBacks(other, true);
    own.OnShown();
    // With false, the current list is dropped first. Only "other" is heard afterwards, and just
    // once, although it had already been injected above.
    own.InjectCallBacks(other, false);
    own.OnShown();
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"own@mine", "other@mine", "other@mine"}))
        << "the placement is never taken over";
}

TEST(AdEventHolders, RaisingWithNoSubscribersDoesNothing) {
    InterstitialEvents holder;
    // Holders start with empty event lists, so raising before any reset or subscription is
    // allowed.
    EXPECT_NO_THROW(holder.OnShownFailed(IAdNetworkError(1, "x")));
    // "None" is the starting placement, the same text that ResetCallbacks treats as "keep the
    // current one".
    EXPECT_EQ(holder.PlacementId, "None");
}

TEST(AdNetworkError, CodesFromTextParseAsDecimalOrBecomeZero) {
    struct Case {
        const char* Text;
        int Code;
    };
    // The whole text has to be a number: surrounding spaces and a plus sign are accepted (" +7 "
    // gives 7), but trailing letters ("12abc") and hex ("0x10") give 0. 4294967296 is 2^32, too
    // large for a 32-bit int, and also becomes 0 instead of wrapping or throwing.
    for (const Case& c : {Case{"100", 100}, Case{"-24", -24}, Case{" +7 ", 7}, Case{"abc", 0},
                          Case{"12abc", 0}, Case{"", 0}, Case{"4294967296", 0}, Case{"0x10", 0}}) {
        // Passing a std::string selects the constructor that parses text; the one taking an int is
        // used further down with 204.
        const IAdNetworkError e(std::string(c.Text), "d");
        EXPECT_EQ(e.getCode(), c.Code) << '"' << c.Text << '"';
        EXPECT_EQ(e.getErrorCode(), c.Code);
    }
    // A code that cannot be parsed loses its original text: the record prints 0, and only the
    // description survives.
    const IAdNetworkError bad(std::string("oops"), "no fill");
    EXPECT_EQ(bad.ToString(), "0 : no fill");
    const IAdNetworkError good(204, "banner-unit");
    EXPECT_EQ(good.ToString(), "204 : banner-unit");
    EXPECT_EQ(good.getDescription(), "banner-unit");
}

} // namespace

/*
 * Carries references to two imitation ad screens and their buttons, and publishes them by name
 * through Reflect. No method here reads the references or ties a button to a handler, so a click
 * reaches a handler only if other code connects the two.
 */
#pragma once
// A placeholder for fake interstitial and rewarded-video screens; its handlers do nothing and
// nothing in the game uses it.
#include <string>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace VelmoraSDKSlim {

class AdsScreensDummy : public th::Component {
public:
    th::Ref<th::GameObject> InterstitialScreen;
    th::Ref<th::GameObject> RewardVideoScreen;
    th::Ref<th::Button> InterstitialScreenCloseButton;
    th::Ref<th::Button> RewardVideoScreenCloseButton;
    th::Ref<th::Button> RewardVideoScreenFailButton;

    void OnInterstitialOpened(const std::string&) {}
    void interstitialClosedButtonClick() {}
    void OnRewardVideoOpened(const std::string&) {}
    void rewardVideoClosedButtonClick() {}
    void rewardVideoClosedFailClick() {}

    // Each text repeats its member's spelling by hand: renaming a member leaves the reflected name
    // as it was, and a new field stays unknown to reflection until it joins this chain.
    static void Reflect(th::Reflector<AdsScreensDummy>& r) {
        r.Field("InterstitialScreen", &AdsScreensDummy::InterstitialScreen)
            .Field("RewardVideoScreen", &AdsScreensDummy::RewardVideoScreen)
            .Field("InterstitialScreenCloseButton", &AdsScreensDummy::InterstitialScreenCloseButton)
            .Field("RewardVideoScreenCloseButton", &AdsScreensDummy::RewardVideoScreenCloseButton)
            .Field("RewardVideoScreenFailButton", &AdsScreensDummy::RewardVideoScreenFailButton);
    }
};

} // namespace VelmoraSDKSlim

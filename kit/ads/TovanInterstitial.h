#pragma once
#include <memory>

#include "kit/ads/IInterstitial.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The publisher stub's interstitial: always available, and a show request raises nothing at all.
class TovanInterstitial : public ::IInterstitial {
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents>) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}

    static void Reflect(th::Reflector<TovanInterstitial>&) {}
};

} // namespace VelmoraSDKSlim

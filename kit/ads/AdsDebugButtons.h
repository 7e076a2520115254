#pragma once
// A hidden test panel with one button per ad operation. Repeated taps on a hidden target reveal it
// when the remote switch IsTestSuiteEnabled is on (or inside the editor).
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace VelmoraSDKSlim {

/// The panel's buttons are its descendants named after their operations ("TestShowBanner",
/// "ShowMediationDebugPanel", ...); the hidden target is TestSuiteTapTarget. Main thread.
class AdsDebugButtons : public th::Component {
public:
    /// Taps still needed.
    int ClickCounter = 5;
    /// The tap count restored once the panel opens; -1 until recorded.
    int ClickCounterDefault = -1;
    /// The hidden target whose taps reveal the panel; outside the panel, which starts hidden.
    th::Ref<th::Button> TestSuiteTapTarget;
    /// Inside the editor the panel stays up from creation; a scene may keep it hidden there too
    /// (its taps then open it without the remote switch), so that editor runs look like a device.
    bool ShowInEditor = true;

    /// The hidden target's tap.
    void ShowTestSuite();
    void ShowMediationDebugPanel();
    void TestShowBanner();
    void TestFailBanner();
    void TestHideBanner();
    void TestDestroyBanner();
    void TestLoadInterstitial();
    void TestShowInterstitial();
    void TestFailInterstitial();
    void TestShowRewardVideo();
    void TestFailShowRewardVideo();

    /// Binds the buttons; outside the editor (or inside it without ShowInEditor) the panel hides
    /// itself; ClickCounter takes ClickCounterDefault.
    void Awake() override;
    void OnDestroy() override;

    static void Reflect(th::Reflector<AdsDebugButtons>& r) {
        r.Field("ClickCounter", &AdsDebugButtons::ClickCounter)
            .Field("ClickCounterDefault", &AdsDebugButtons::ClickCounterDefault)
            .Field("TestSuiteTapTarget", &AdsDebugButtons::TestSuiteTapTarget)
            .Field("ShowInEditor", &AdsDebugButtons::ShowInEditor);
    }

private:
    th::EventToken m_TapToken = 0;
};

} // namespace VelmoraSDKSlim

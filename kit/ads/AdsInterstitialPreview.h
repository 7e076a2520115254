#pragma once
// The countdown (3, 2, 1) shown before an interstitial; the ad is asked for when it ends.
#include <functional>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace VelmoraSDKSlim {

/// Put it on an object that stays active; Root (a child) is shown only while counting. The steps
/// run on real time, whatever the game's time scale. Main thread.
class AdsInterstitialPreview : public th::Component {
public:
    /// Numbers counted down.
    int StepCount = 3;
    /// Real seconds each number stays on screen.
    float DelayPerStep = 0.5f;
    /// The screen's root, active while counting.
    th::Ref<th::GameObject> Root;
    /// Shows the current number.
    th::Ref<th::Text> CountText;

    /// Keeps the callback (replacing one still waiting), shows the screen and starts counting; a
    /// second call while counting runs a second countdown alongside the first.
    void Show(std::function<void()> i_Callback);
    void Show() { Show(nullptr); }
    /// Hides the screen and runs the waiting callback once.
    void Close();
    /// Root = the descendant named "Root", CountText = the label of the descendant named "Count".
    void SetRefs();

    static void Reflect(th::Reflector<AdsInterstitialPreview>& r) {
        r.Field("StepCount", &AdsInterstitialPreview::StepCount)
            .Field("DelayPerStep", &AdsInterstitialPreview::DelayPerStep)
            .Field("Root", &AdsInterstitialPreview::Root)
            .Field("CountText", &AdsInterstitialPreview::CountText);
    }

private:
    th::Routine Countdown();
    void ShowCount(int i_Count);

    std::function<void()> m_Callback;
};

} // namespace VelmoraSDKSlim

/*
 * Counts down on screen and then runs a stored callback. Show keeps the callback and starts the
 * routine, which ends in Close; an inactive object goes straight to Close, so the callback runs
 * before Show returns.
 */
#include "kit/ads/AdsInterstitialPreview.h"

#include <string>
#include <utility>

#include "kit/core/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"

namespace VelmoraSDKSlim {

void AdsInterstitialPreview::Show(std::function<void()> i_Callback) {
    m_Callback = std::move(i_Callback);
    if (!GetGameObject().ActiveInHierarchy()) {
        // No routine runs on an inactive object: say so, and let the ad come without its countdown
        // rather than never.
        th::ErrorReport::Error("AdsInterstitialPreview on '", GetGameObject().Path(),
                               "' is inactive, so its countdown cannot run; the interstitial is asked for "
                               "without it");
        Close();
        return;
    }
    ShowCount(StepCount);
    if (th::GameObject* root = Root.Get()) root->SetActive(true);
    StartRoutine(Countdown());
}

void AdsInterstitialPreview::Close() {
    if (th::GameObject* root = Root.Get()) root->SetActive(false);
    // The member is emptied before the call, so the callback may call Show again without losing
    // its new callback, and a second Close runs nothing.
    if (m_Callback) std::exchange(m_Callback, nullptr)();
}

void AdsInterstitialPreview::SetRefs() {
    Root = Utils::FindDeepChild(GetGameObject(), "Root");
    th::GameObject* count = Utils::FindDeepChild(GetGameObject(), "Count");
    CountText = count ? count->GetComponent<th::Text>() : nullptr;
}

void AdsInterstitialPreview::ShowCount(int i_Count) {
    if (th::Text* label = CountText.Get()) label->SetText(std::to_string(i_Count));
}

th::Routine AdsInterstitialPreview::Countdown() {
    for (int i = 0; i < StepCount; ++i) {
        ShowCount(StepCount - i);
        // Each step starts afresh, so a frame's overshoot is not carried over: 0.5 s at 0.2 s per
        // frame takes three frames, or 0.6 s.
        float remaining = DelayPerStep;
        while (remaining > 0) {
            co_await th::WaitForFrame{};
            remaining -= GetEngine().GetTime().UnscaledDeltaTime;
        }
    }
    ShowCount(0);
    Close();
}

} // namespace VelmoraSDKSlim

/*
 * Drives a promotional window that appears between levels and leads to a store page. Awake hooks
 * up the close button and the level events, Start sets the first visibility from the launch count,
 * and enabling the component draws a game and a line. Wins and final failures raise two counters,
 * which the next level load compares with their limits. Closing the window sets m_StartCounters,
 * which switches from showing at every load to showing by count; showing it again clears that flag
 * and both counters.
 */
#include "kit/engagement/CrossPromoVid.h"

#include <stdexcept>

#include "kit/core/IGameFlow.h"
#include "kit/engagement/StorePageOpener.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace VelmoraSDKSlim {

using GameManagerV1::GameManagerBase;

void CrossPromoVid::Reflect(th::Reflector<CrossPromoVid>& r) {
    r.Field("m_PlayBtn", &CrossPromoVid::m_PlayBtn)
        .Field("m_CloseBtn", &CrossPromoVid::m_CloseBtn)
        .Field("m_Parent", &CrossPromoVid::m_Parent)
        .Field("m_Promotext", &CrossPromoVid::m_Promotext)
        .Field("m_VideoPlayer", &CrossPromoVid::m_VideoPlayer)
        .Field("m_PromoTexts", &CrossPromoVid::m_PromoTexts)
        .Field("m_AdConfigs", &CrossPromoVid::m_AdConfigs)
        .Field("m_GameOverCounter", &CrossPromoVid::m_GameOverCounter)
        .Field("m_GameWonCounter", &CrossPromoVid::m_GameWonCounter)
        .Field("m_StartCounters", &CrossPromoVid::m_StartCounters)
        .Field("ShowGameOverCountdown", &CrossPromoVid::ShowGameOverCountdown)
        .Field("ShowGameWonCountdown", &CrossPromoVid::ShowGameWonCountdown)
        .Field("ShowOnFirstLaunch", &CrossPromoVid::ShowOnFirstLaunch);
}

CrossPromoVid::CrossPromoVid() : m_Random(std::random_device{}()) {}
CrossPromoVid::~CrossPromoVid() = default;

// Awake and OnDestroy both go through this one list, so an event added here is subscribed and
// unsubscribed alike.
template <class F> void CrossPromoVid::ForEachLevelEvent(F&& i_Fn) {
    i_Fn(GameManagerBase::OnLevelStarted, &CrossPromoVid::onLevelStarted);
    i_Fn(GameManagerBase::OnLevelLoaded, &CrossPromoVid::onLevelLoaded);
    i_Fn(GameManagerBase::OnLevelFailedNoContinue, &CrossPromoVid::onLevelFailed);
    i_Fn(GameManagerBase::OnLevelCompleted, &CrossPromoVid::onLevelCompleted);
}

void CrossPromoVid::Awake() {
    th::Component::Awake();
    // Read before any slide has moved the panel, since show uses this value both as the end point
    // and, negated, as the start.
    if (th::RectTransform* panel = m_Parent.Get()) m_SlideEndX = panel->AnchoredPosition.x;
    if (th::Button* close = m_CloseBtn.Get()) close->OnClick.Add(this, &CrossPromoVid::closeWindow);
    // With no game flow in the scenes nothing is subscribed, and m_Subscribed stays false so that
    // OnDestroy skips the removal.
    if (!GetEngine().FindObjectOfType<IGameFlow>()) return;
    // Kept while the window is hidden too: the counters run whether it shows or not.
    ForEachLevelEvent([this](auto& io_Event, auto i_Handler) { io_Event.Add(this, i_Handler); });
    m_Subscribed = true;
}

void CrossPromoVid::OnDestroy() {
    th::Component::OnDestroy();
    // The events (and buttons placed outside the window) outlive it: a window that is gone must not
    // be called.
    if (th::Button* close = m_CloseBtn.Get()) close->OnClick.Remove(this, &CrossPromoVid::closeWindow);
    for (th::Button* target : PlayTargets())
        if (target) target->OnClick.Remove(this, &CrossPromoVid::onPlay);
    if (!m_Subscribed) return;
    ForEachLevelEvent([this](auto& io_Event, auto i_Handler) { io_Event.Remove(this, i_Handler); });
    m_Subscribed = false;
}

void CrossPromoVid::Start() {
    th::Component::Start();
    // This flag bypasses the launch count altogether. Without it, launch 1 hides the window, 2 and
    // up show it, and a count below 1 leaves it as the scene had it.
    if (ShowOnFirstLaunch) {
        SetWindow(true);
        return;
    }
    const int launch = RootStorage().GameLaunchCount();
    if (launch == 1)
        SetWindow(false);
    else if (launch >= 2)
        SetWindow(true);
}

void CrossPromoVid::OnEnable() {
    th::Component::OnEnable();
    ChooseAd();
}

// Runs at every enable, so a window that was hidden and comes back gets a new draw. Game and line
// are drawn independently and may repeat the previous ones.
void CrossPromoVid::ChooseAd() {
    const std::string where = "CrossPromoVid on '" + GetGameObject().Path() + "': ";
    if (m_AdConfigs.empty() || m_PromoTexts.empty())
        throw std::logic_error(where + "needs at least one game in m_AdConfigs and one line in m_PromoTexts");
    th::VideoPlayer* player = m_VideoPlayer.Get();
    if (!player) throw std::logic_error(where + "m_VideoPlayer is not set");
    // The bounds are inclusive and i_Count is unsigned, so a count of 0 would wrap to a huge upper
    // bound; the check for empty lists above rules that out.
    auto pick = [this](std::size_t i_Count) {
        return std::uniform_int_distribution<std::size_t>(0, i_Count - 1)(m_Random);
    };
    m_CurrentAd = m_AdConfigs[pick(m_AdConfigs.size())];
    m_CurrentPromoText = m_PromoTexts[pick(m_PromoTexts.size())];
    if (th::Text* label = m_Promotext.Get()) label->SetText(m_CurrentPromoText);
    if (const AdConfiguration* ad = m_CurrentAd.Get()) player->SetClip(ad->VideoClip);
    for (th::Button* target : PlayTargets()) {
        if (!target) continue;
        // Drops every handler on the button, including those added elsewhere. Without it each
        // enable would add onPlay once more and one click would open the store page several times.
        target->OnClick.Clear();
        target->OnClick.Add(this, &CrossPromoVid::onPlay);
    }
}

std::array<th::Button*, 2> CrossPromoVid::PlayTargets() const {
    th::VideoPlayer* player = m_VideoPlayer.Get();
    return {m_PlayBtn.Get(), player ? player->GetGameObject().GetComponent<th::Button>() : nullptr};
}

void CrossPromoVid::SetWindow(bool i_On) { GetGameObject().SetActive(i_On); }

void CrossPromoVid::onLevelLoaded() {
    // On launch 2 or later this holds at every load until the player closes the window. On launch
    // 1 it is false, which leaves the counters to decide. They are not summed: with limits of 3,
    // two wins and two failures do not show the window, a third win does.
    const bool notCountingYet = !m_StartCounters && RootStorage().GameLaunchCount() != 1;
    if (notCountingYet || m_GameOverCounter >= ShowGameOverCountdown ||
        m_GameWonCounter >= ShowGameWonCountdown)
        show();
}

void CrossPromoVid::show() {
    m_GameOverCounter = 0;
    m_GameWonCounter = 0;
    m_StartCounters = false;
    SetWindow(true);
    th::RectTransform* panel = m_Parent.Get();
    // A slide already running on this panel is left to finish; starting over would throw the panel
    // back to the far side.
    if (!panel || th::Tweens::IsTweening(panel)) return;
    const th::Ref<th::RectTransform> target(panel);
    // From the mirror image of its resting place back to it, on real time (a paused game still slides).
    panel->AnchoredPosition.x = -m_SlideEndX;
    // A resting x of 200 slides from -200 to 200. The lambdas go through a Ref because the panel
    // may be destroyed before the slide ends.
    th::Tweens::To([target] { return target ? target->AnchoredPosition.x : 0.f; },
                   [target](const float& i_X) {
                       if (target) target->AnchoredPosition.x = i_X;
                   },
                   m_SlideEndX, k_SlideSeconds)
        .SetUpdate(true)
        .SetTarget(panel);
}

void CrossPromoVid::onLevelStarted() { SetWindow(false); }
void CrossPromoVid::onLevelCompleted() { ++m_GameWonCounter; }
void CrossPromoVid::onLevelFailed() { ++m_GameOverCounter; }

// Counting starts from zero here, so results from before the closing do not bring the window back
// sooner.
void CrossPromoVid::closeWindow() {
    m_GameOverCounter = 0;
    m_GameWonCounter = 0;
    m_StartCounters = true;
    SetWindow(false);
}

void CrossPromoVid::onPlay() {
    if (const AdConfiguration* ad = m_CurrentAd.Get())
        StorePageOpener::Of(GetEngine()).OpenCrossPromoUrlStore(ad->AndroidAppID, ad->IOSAppID);
}

} // namespace VelmoraSDKSlim

/*
 * Plays the start-up splash as one tween timeline and takes its layer away when that timeline
 * ends. Creation resolves the canvas and both images, then Run places callbacks and fades at
 * absolute times on a sequence. The sequence's kill hook leads to End, which hides the canvas and
 * raises the finish event. IsFinished is a separate, earlier signal: it turns true halfway through
 * the background fade, less the start offset.
 */
#include "kit/core/SplashScreenManager.h"

#include "kit/core/InvokeSafe.h"
#include "kit/core/Utils.h"
#include "platform/core/Memory.h"
#include "platform/core/RunMode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"

namespace VelmoraSDKSlim {

namespace {
constexpr float k_StartAt = 0.025f;

th::Tween FadeOut(th::TweenSystem& i_Tweens, th::Image& i_Image, float i_Duration) {
    // Both lambdas hold a Ref instead of the raw reference, so an image destroyed in mid-fade
    // reads as 0 and is no longer written.
    th::Ref<th::Image> image(&i_Image);
    return i_Tweens
        .To([image] { return image ? image->Colour.a : 0.f; },
            [image](const float& a) {
                if (image) image->Colour.a = a;
            },
            0.f, i_Duration)
        .SetTarget(&i_Image);
}

th::Image* ImageOn(th::GameObject* i_Object) {
    return i_Object ? i_Object->GetComponent<th::Image>() : nullptr;
}
} // namespace

void SplashScreenManager::OnCreatedEvent() {
    Singleton<SplashScreenManager>::OnCreatedEvent();
    th::GameObject& self = GetGameObject();
    // References set in the scene win; the search only fills the ones that read as none, and stops
    // at the first child that yields a canvas.
    if (!m_SplashCanvas)
        for (std::size_t i = 0; i < self.ChildCount() && !m_SplashCanvas; ++i)
            m_SplashCanvas = self.Child(i)->GetComponentInChildren<th::Canvas>(true);
    if (!m_SplashBackground) m_SplashBackground = ImageOn(Utils::FindDeepChild(self, "SplashBackground"));
    if (!m_SplashLogo) m_SplashLogo = ImageOn(Utils::FindDeepChild(self, "SplashLogo"));
    if (th::RunMode::IsEditor(GetEngine()) ? ShowSplashOnEditor : ShowSplash) Run();
}

void SplashScreenManager::Run() {
    IsFinished = false;
    if (m_SplashBackground) m_SplashBackground->GetGameObject().SetActive(true);
    const float d1 = LogoFadeDelay, f1 = LogoFadeDuration, d2 = BackgroundFadeDelay,
                f2 = BackgroundFadeDuration;
    th::TweenSystem& tweens = GetEngine().GetOrAddSystem<th::TweenSystem>();
    th::Sequence timeline = tweens.CreateSequence();
    timeline.InsertCallback(k_StartAt, [this] { InvokeSafe(OnSplashScreenShownStart); });
    if (th::Image* logo = m_SplashLogo.Get())
        timeline.Insert(k_StartAt + d1,
                        FadeOut(tweens, *logo, f1).OnComplete([] { th::ReleaseUnusedMemory(); }));
    else
        timeline.InsertCallback(k_StartAt + d1 + f1, [] { th::ReleaseUnusedMemory(); });
    if (th::Image* background = m_SplashBackground.Get())
        timeline.Insert(k_StartAt + d1 + f1 + d2, FadeOut(tweens, *background, f2));
    // With the default settings the logo fades from 1.025 to 2.775 and the background from 2.775
    // to 4.025, while this fires at 1 + 1.75 + 0 + 0.625 = 3.375. k_StartAt is not part of this
    // sum.
    timeline.InsertCallback(d1 + f1 + d2 + f2 * 0.5f, [this] { IsFinished = true; });
    // The timeline ends at its last step; a shorter one (no images) is padded to the full length.
    timeline.InsertCallback(k_StartAt + d1 + f1 + d2 + f2, [] {});
    // Ending from the kill hook gives a completed timeline and one killed early the same clean-up.
    timeline.SetTarget(this).OnKill([this] { End(); });
    m_Timeline = timeline;
}

// At the end of the timeline, or when it is killed early.
void SplashScreenManager::End() {
    if (m_Ended) return;
    // Set before the event is raised, so a handler that leads back here returns at once and the
    // finish is raised at most once per instance.
    m_Ended = true;
    if (m_SplashCanvas) m_SplashCanvas->GetGameObject().SetActive(false);
    InvokeSafe(OnSplashScreenShownFinished);
}

void SplashScreenManager::Reflect(th::Reflector<SplashScreenManager>& r) {
    r.Base<Singleton<SplashScreenManager>>()
        .Field("ShowSplash", &SplashScreenManager::ShowSplash)
        .Field("ShowSplashOnEditor", &SplashScreenManager::ShowSplashOnEditor)
        .Field("IsFinished", &SplashScreenManager::IsFinished)
        .Field("LogoFadeDuration", &SplashScreenManager::LogoFadeDuration)
        .Field("LogoFadeDelay", &SplashScreenManager::LogoFadeDelay)
        .Field("BackgroundFadeDuration", &SplashScreenManager::BackgroundFadeDuration)
        .Field("BackgroundFadeDelay", &SplashScreenManager::BackgroundFadeDelay)
        .Field("m_SplashCanvas", &SplashScreenManager::m_SplashCanvas)
        .Field("m_SplashBackground", &SplashScreenManager::m_SplashBackground)
        .Field("m_SplashLogo", &SplashScreenManager::m_SplashLogo);
}

} // namespace VelmoraSDKSlim

#pragma once
// The splash: at start-up the logo fades out over its background, then the background fades out
// and the splash layer hides. One tween timeline from the manager's creation, t in seconds, with
// D1 = LogoFadeDelay, F1 = LogoFadeDuration, D2 = BackgroundFadeDelay, F2 = BackgroundFadeDuration:
// 0.025 start raised; 0.025 + D1 the logo fades over F1 (then unused memory is given back);
// 0.025 + D1 + F1 + D2 the background fades over F2; D1 + F1 + D2 + F2 / 2 IsFinished;
// 0.025 + D1 + F1 + D2 + F2, or a kill of the timeline (a game reset): the layer hides and the
// finish is raised. Main thread only.
#include <functional>

#include "kit/core/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace VelmoraSDKSlim {

class SplashScreenManager : public Singleton<SplashScreenManager> {
public:
    std::function<void()> OnSplashScreenShownStart = [] {};
    std::function<void()> OnSplashScreenShownFinished = [] {};
    /// Run the splash on a device (a normal run of the program).
    bool ShowSplash = false;
    /// Run the splash when the program stands in for the editor (th::RunMode: tool runs).
    bool ShowSplashOnEditor = false;
    /// False while the splash covers the screen.
    bool IsFinished = true;
    float LogoFadeDuration = 1.75f;
    float LogoFadeDelay = 1.0f;
    float BackgroundFadeDuration = 1.25f;
    float BackgroundFadeDelay = 0;

    /// Finds the layer, the background and the logo when they are not set, then runs the splash
    /// when ShowSplash is set (ShowSplashOnEditor in the editor's run mode).
    void OnCreatedEvent() override;

    /// The running timeline (invalid once it has ended).
    th::Tween Timeline() const { return m_Timeline; }

    th::Ref<th::Canvas> m_SplashCanvas;
    th::Ref<th::Image> m_SplashBackground;
    th::Ref<th::Image> m_SplashLogo;

    static void Reflect(th::Reflector<SplashScreenManager>& r);

private:
    void Run();
    void End();
    th::Tween m_Timeline;
    bool m_Ended = false;
};

} // namespace VelmoraSDKSlim

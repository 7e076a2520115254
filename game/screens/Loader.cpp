/*
 * Runs the loading scene as three routines that share two flags and the load operation. Awake
 * starts the load and the bar's climb side by side; the load routine starts the wait at 90 %, and
 * the wait's flag lets the load routine activate the new scene.
 */
#include "game/screens/Loader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
constexpr float k_BarStop = 0.9f;
// Added once per frame, so the climb from 0 to 0.9 takes 90 frames whatever the load's real
// progress.
constexpr float k_BarStep = 0.01f;
// 90 float steps of 0.01 land a hair below 0.9; the bar counts as there within a thousandth of a step.
constexpr float k_BarSlack = 1e-5f;
} // namespace

void Loader::Awake() {
    th::Component::Awake();
    StartRoutine(LoadRoutine());
    StartRoutine(ProgressRoutine());
}

th::Routine Loader::LoadRoutine() {
    co_await th::WaitForFrame{};
    m_Operation = GetEngine().LoadSceneAsync(SceneName);
    m_Operation->AllowSceneActivation = false;
    while (!m_Operation->IsDone) {
        if (m_Operation->Progress >= k_BarStop) {
            // The loop passes here every frame while the load is held back; the flag keeps the
            // wait from being started again.
            if (!m_IsInitStop) {
                m_IsInitStop = true;
                StartRoutine(WaitRoutine());
            }
            if (m_IsSwitchAllowed) m_Operation->AllowSceneActivation = true;
        }
        co_await th::WaitForFrame{};
    }
    if (!m_Operation->Error.empty()) th::Log::Error("Loader: the scene '", SceneName, "' did not load");
}

th::Routine Loader::ProgressRoutine() {
    for (;;) {
        th::Slider* bar = Slider.Get();
        // Also ends the climb when WaitRoutine has already set the bar to 1.
        if (bar && bar->Value() < k_BarStop - k_BarSlack) {
            bar->SetValue(bar->Value() + k_BarStep);
            co_await th::WaitForFrame{};
        } else {
            co_await th::WaitForFrame{};
            co_return;
        }
    }
}

th::Routine Loader::WaitRoutine() {
    co_await th::WaitForSeconds{DelayToSwitchScene};
    if (th::Slider* bar = Slider.Get()) bar->SetValue(1);
    m_IsSwitchAllowed = true;
}

void Loader::Reflect(th::Reflector<Loader>& r) {
    r.Field("SceneName", &Loader::SceneName)
        .Field("Slider", &Loader::Slider)
        .Field("DelayToSwitchScene", &Loader::DelayToSwitchScene)
        .Field("m_IsInitStop", &Loader::m_IsInitStop)
        .Field("m_IsSwitchAllowed", &Loader::m_IsSwitchAllowed);
}

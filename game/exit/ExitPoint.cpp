/*
 * Plays out the end of a level once the player leaves: it swaps the marker effects, starts the
 * exit sound, then takes one of two routes. A portal shows the completed screen at once, while a
 * car first drives off and the screen follows when its tween finishes.
 */
#include "game/exit/ExitPoint.h"

#include <stdexcept>

#include "game/hud/UIManager.h"
#include "game/sound/GameSounds.h"
#include "platform/tween/Tweens.h"

void ExitPoint::Reflect(th::Reflector<ExitPoint>& r) {
    r.Field("ExitOption", &ExitPoint::ExitOption)
        .Field("FxToDisableOnExit", &ExitPoint::FxToDisableOnExit)
        .Field("FxToEnableOnExit", &ExitPoint::FxToEnableOnExit)
        .Field("GetAwayCar", &ExitPoint::GetAwayCar)
        .Field("Distance", &ExitPoint::Distance)
        .Field("TravelTime", &ExitPoint::TravelTime);
}

void ExitPoint::PlayerExit() {
    if (th::GameObject* fx = FxToDisableOnExit.Get()) fx->SetActive(false);
    if (th::GameObject* fx = FxToEnableOnExit.Get()) fx->SetActive(true);
    GameSounds::Play(eGameSound::Exit);
    if (ExitOption == eExitOptions::Portal) {
        CompletedLevel();
        return;
    }
    th::GameObject* car = GetAwayCar.Get();
    if (!car) throw std::logic_error("ExitPoint on '" + GetGameObject().Path() + "': GetAwayCar is not set");
    th::Transform& t = car->GetTransform();
    // The exit may be destroyed while the car still drives, so the callback holds a Ref and does
    // nothing if it is gone.
    th::Ref<ExitPoint> self(this);
    th::Tweens::Move(t, t.Position() + t.Forward() * Distance, TravelTime)
        .SetEase(th::eEase::OutQuad)
        .OnComplete([self] {
            if (ExitPoint* exit = self.Get()) exit->CompletedLevel();
        });
}

void ExitPoint::CompletedLevel() { UIManager::Instance()->LevelCompletedUI(); }

#pragma once
// The level's exit, whose trigger is tagged "Exit". The player controller shows it only while the
// level counts as clean and calls PlayerExit once when the player leaves: a get-away car drives
// off (then the level completes) or, as a portal, the level completes at once. Main thread only.
#include "game/exit/eExitOptions.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ExitPoint : public th::Component {
public:
    eExitOptions ExitOption = eExitOptions::Car;
    /// Hidden when the player leaves (the exit's marker).
    th::Ref<th::GameObject> FxToDisableOnExit;
    /// Shown when the player leaves.
    th::Ref<th::GameObject> FxToEnableOnExit;
    /// The car that drives away (Car).
    th::Ref<th::GameObject> GetAwayCar;
    /// World units along the car's forward direction, and seconds of driving.
    float Distance = 10;
    float TravelTime = 2;

    static void Reflect(th::Reflector<ExitPoint>& r);

    void PlayerExit();
    /// Shows the completed-level screen.
    void CompletedLevel();
};

/*
 * Binds each motion component class to a string name in the type registry, one call per class.
 */
#include "game/motion/GameMotionTypes.h"

#include "game/motion/FPSManager.h"
#include "game/motion/IphoneXDiagram.h"
#include "game/motion/SimpleRotatorV2.h"
#include "game/motion/TweenPRS.h"
#include "game/motion/TweenRotate.h"
#include "game/motion/UITween.h"

void RegisterGameMotionTypes() {
    auto& registry = th::TypeRegistry::Instance();
    // The names are separate strings, so renaming a class does not change the name it is
    // registered under.
    registry.RegisterComponent<TweenPRS>("TweenPRS");
    registry.RegisterComponent<TweenRotate>("TweenRotate");
    registry.RegisterComponent<UITween>("UITween");
    registry.RegisterComponent<SimpleRotatorV2>("SimpleRotatorV2");
    registry.RegisterComponent<FPSManager>("FPSManager");
    registry.RegisterComponent<IphoneXDiagram>("IphoneXDiagram");
}

/*
 * Makes the concrete motion and effect components known to the type registry by name. AnimatorBase
 * is not among them: its own StartAnimation builds no tween, and its fields are reached through
 * subclasses that name it as their base in Reflect. A new animator needs its own line here.
 */
#include "kit/motion/KitMotionTypes.h"

#include "kit/motion/AnchorMover.h"
#include "kit/motion/FixedTimeParticles.h"
#include "kit/motion/Mover.h"
#include "kit/motion/Rotator.h"
#include "kit/motion/Scaler.h"
#include "kit/motion/SimpleRotator.h"
#include "kit/motion/TextBlinker.h"
#include "kit/motion/UVPanner.h"
#include "kit/motion/UVPannerPerformance.h"
#include "platform/tween/TweenEnumNames.h"

namespace VelmoraSDKSlim {

void RegisterKitMotionTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<AnchorMover>("AnchorMover");
    registry.RegisterComponent<Mover>("Mover");
    registry.RegisterComponent<Rotator>("Rotator");
    registry.RegisterComponent<Scaler>("Scaler");
    registry.RegisterComponent<TextBlinker>("TextBlinker");
    registry.RegisterComponent<SimpleRotator>("SimpleRotator");
    registry.RegisterComponent<UVPanner>("UVPanner");
    registry.RegisterComponent<UVPannerPerformance>("UVPannerPerformance");
    registry.RegisterComponent<FixedTimeParticles>("FixedTimeParticles");
}

} // namespace VelmoraSDKSlim

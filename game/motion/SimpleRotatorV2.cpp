/*
 * Scales the turn by frame time, so its speed does not depend on the frame rate.
 */
#include "game/motion/SimpleRotatorV2.h"

#include "platform/core/Engine.h"

void SimpleRotatorV2::Update() {
    GetTransform().Rotate(RotationVector * Speed * GetEngine().GetTime().DeltaTime);
}

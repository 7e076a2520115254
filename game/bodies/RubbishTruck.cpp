/*
 * Sends the truck off in two steps: GetIn plays the smoke and schedules DriveAway, which computes
 * the end point from the pose TruckMesh has at that later moment, then starts the move and the
 * sound.
 */
#include "game/bodies/RubbishTruck.h"

#include "game/sound/GameSounds.h"
#include "platform/tween/Tweens.h"

void RubbishTruck::GetIn() {
    if (th::ParticleSystem* smoke = SmokeFx.Get()) smoke->Play();
    Invoke([this] { DriveAway(); }, k_DriveDelay, "DriveAway");
}

void RubbishTruck::DriveAway() {
    th::GameObject* truck = TruckMesh.Get();
    if (!truck) return;
    th::Transform& t = truck->GetTransform();
    th::Tweens::Move(t, t.Position() + t.Forward() * Distance, Time).SetEase(th::eEase::OutQuad);
    GameSounds::Play(eGameSound::Exit);
}

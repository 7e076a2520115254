#include "game/camera/CameraBehaviour.h"

#include <algorithm>

#include "game/config/GameConfig.h"
#include "platform/core/Engine.h"

void CameraBehaviour::LateUpdate() {
    Component::LateUpdate();
    const th::GameObject* target = Target.Get();
    if (!target) return;
    const GameConfig* config = GameConfig::Instance();
    const float rate = config ? config->Camera.MouvementSpeed : CameraVariablesEditor().MouvementSpeed;
    const float t = std::clamp(GetEngine().GetTime().DeltaTime * rate, 0.f, 1.f);
    th::Transform& self = GetTransform();
    // Towards where the target is drawn, so the two move on together in every frame.
    self.SetPosition(glm::mix(self.Position(), GetEngine().Poses().Position(target->GetTransform()), t));
}

#include "game/camera/CameraBehaviour.h"

#include <algorithm>

#include "game/config/GameConfig.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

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
    Frame(GetEngine().GetTime().DeltaTime);
}

// Placed at once, so the level's first frame is framed too.
void CameraBehaviour::OnEnable() {
    Component::OnEnable();
    Frame(0);
}

// The camera on a child gets its offset from the rig.
void CameraBehaviour::Frame(float i_DeltaTime) {
    th::Camera* camera = nullptr;
    for (th::Camera* c : GetGameObject().GetComponentsInChildren<th::Camera>())
        if (&c->GetGameObject() != &GetGameObject()) {
            camera = c;
            break;
        }
    if (!camera) return;
    if (!m_Framing) m_Framing = std::make_unique<CameraFraming>();
    m_Framing->Apply(GetTransform(), *camera, i_DeltaTime);
}

#pragma once
#include <memory>

#include "game/camera/CameraFraming.h"
#include "kit/core/ExecutionOrderAttribute.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// Keeps its object trailing a target after every frame: the position moves towards where the target
/// is drawn (between the last two physics steps, see th::RenderPoses) by
/// frame time × the camera group's MouvementSpeed (clamped to [0, 1]) of the way; the rotation stays
/// as placed. Put the camera on a child to set its angle: in a level, the child's offset from the
/// rig is then the framing's (CameraFraming), which keeps the play in view. Runs after everything
/// else. Main thread only.
class CameraBehaviour : public th::Component {
public:
    VELMORA_EXECUTION_ORDER(VelmoraSDKSlim::eExecutionOrder::CameraBehaviour);

    th::Ref<th::GameObject> Target;

    static void Reflect(th::Reflector<CameraBehaviour>& r) { r.Field("Target", &CameraBehaviour::Target); }

    void LateUpdate() override;
    void OnEnable() override;

private:
    void Frame(float i_DeltaTime);
    std::unique_ptr<CameraFraming> m_Framing;
};

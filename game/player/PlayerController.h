#pragma once
// The cleaner. Every physics step it drives its rigid body from the touch input (full speed along
// its facing; the stick only turns it), feeds its animator and points the guide arrows. It knows
// bodies, disposal points, the hydrant and the exit by the tags of the triggers it walks into
// ("DeadBody", "Dumpster", "WaterSource", "Exit"; "Pushable" by collision), offers the one fitting
// action on the HUD's action button and carries it out on a press or, where the input group says so,
// on entering the trigger. Belongs to the level instance. Main thread only.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class DeadBody;
class Dumpster;
class ExitPoint;
class WaterHydrant;

class PlayerController : public th::Component {
public:
    /// The character's body; its velocity is set every physics step.
    th::Ref<th::Rigidbody> PlayerRB;
    /// On the visible model (a child node), which is turned to the run direction and hidden when
    /// the player leaves.
    th::Ref<th::Animator> PlayerAnimator;
    /// Visible while both hands are free.
    th::Ref<th::GameObject> BroomStick;
    /// The grip of a held body follows this point; the hose end rides on the left one.
    th::Ref<th::GameObject> PlayerRightHand;
    th::Ref<th::GameObject> PlayerLeftHand;
    /// Child i is the arrow of ThrowPoints[i].
    th::Ref<th::GameObject> ThrowPointArrowsHolder;
    std::vector<th::Ref<Dumpster>> ThrowPoints;
    /// Points at the exit while the level is clean.
    th::Ref<th::GameObject> ExitIndicator;
    th::Ref<::ExitPoint> ExitPoint;

    static void Reflect(th::Reflector<PlayerController>& r);

    void OnEnable() override;
    void OnDisable() override;
    /// Damps when no touch is held (or after leaving), else runs and turns; then animator and arrows.
    void FixedUpdate() override;
    void OnTriggerEnter(th::Collider& i_Other) override;
    void OnTriggerExit(th::Collider& i_Other) override;
    void OnCollisionEnter(const th::Collision& i_Collision) override;
    void OnCollisionExit(const th::Collision& i_Collision) override;

    /// The action of the current situation: throw or drop the body, put the hose back, pick up a
    /// body, take the hose or leave; then the action button.
    void DoAction();
    void UpdateActionButtonText();
    /// Full speed along the facing (backwards while dragging with ReverseInputWhenHoldingBody); the
    /// direction is not used.
    void PlayerMoveTowards(const th::Vector3& i_Direction);
    /// Turns towards i_Direction (away from it while holding a body) by fixed step × RotationSpeed.
    void RotateTowards(const th::Vector3& i_Direction);
    void UpdateAnimator();
    void UpdateIndicationArrows();

    // What the controller knows, for the HUD, tests and the autoplay.
    DeadBody* HeldBody() const { return m_DeadBody.Get(); }
    DeadBody* CollisionDeadBody() const { return m_CollisionDeadBody.Get(); }
    Dumpster* LastDumpster() const { return m_Dumbster.Get(); }
    WaterHydrant* LastWaterHydrant() const { return m_WaterHydrant.Get(); }
    bool IsNearBody() const { return m_IsNearBody; }
    bool IsNearDumbster() const { return m_IsNearDumbster; }
    bool IsNearWaterSource() const { return m_IsNearWaterSource; }
    bool IsHoldingWaterHoe() const { return m_IsHoldingWaterHoe; }
    bool IsHoldingBody() const { return m_IsHoldingBody; }
    bool IsRunning() const { return m_IsRunning; }
    bool IsCollidingWithPushable() const { return m_IsCollidingWithPushable; }
    bool IsNearExit() const { return m_IsNearExit; }
    bool HasLeft() const { return m_HasLeft; }
    const th::Vector3& DummyForce() const { return m_DummyForce; }

    static constexpr const char* k_DeadBodyTag = "DeadBody";
    static constexpr const char* k_DumpsterTag = "Dumpster";
    static constexpr const char* k_WaterSourceTag = "WaterSource";
    static constexpr const char* k_ExitTag = "Exit";
    static constexpr const char* k_PushableTag = "Pushable";

private:
    void Point(th::GameObject* i_Arrow, const th::Vector3& i_Direction) const;

    th::Ref<DeadBody> m_DeadBody;
    th::Ref<DeadBody> m_CollisionDeadBody;
    th::Ref<Dumpster> m_Dumbster;
    th::Ref<WaterHydrant> m_WaterHydrant;
    bool m_IsNearBody = false;
    bool m_IsNearDumbster = false;
    bool m_IsNearWaterSource = false;
    bool m_IsHoldingWaterHoe = false;
    bool m_IsHoldingBody = false;
    bool m_IsRunning = false;
    bool m_IsCollidingWithPushable = false;
    bool m_IsNearExit = false;
    bool m_HasLeft = false;
    th::Vector3 m_DummyForce{0, 0, 0};
};

/*
 * Turns touch input and trigger contacts into movement and one action at a time. FixedUpdate sets
 * velocity and rotation, then refreshes the animator and the guide arrows from the result. Trigger
 * callbacks only record what is near and may call DoAction, which also runs on a press of the
 * action button. DoAction reads the near and holding flags, changes them and ends by updating the
 * button, so flags and refs must be set before it is called.
 */
#include "game/player/PlayerController.h"

#include <algorithm>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/config/GameConfig.h"
#include "game/exit/ExitPoint.h"
#include "game/flow/GameManager.h"
#include "game/hose/WaterHydrant.h"
#include "game/hud/UIManager.h"
#include "game/input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {

// Falls back to default settings when no GameConfig exists, so callers need no null check.
const GameConfig& Config() {
    static const GameConfig k_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? *config : k_Defaults;
}

// Writes only on a change, because the arrows call it every physics step; an empty ref is skipped.
void SetActive(const th::Ref<th::GameObject>& i_Object, bool i_Active) {
    if (th::GameObject* o = i_Object.Get(); o && o->ActiveSelf() != i_Active) o->SetActive(i_Active);
}

// Shortest-way normalised linear interpolation, as game engines blend rotations.
th::Quaternion Nlerp(const th::Quaternion& i_From, th::Quaternion i_To, float i_T) {
    // A quaternion and its negative are the same rotation; flipping the target when the dot
    // product is negative makes the blend take the shorter arc.
    if (glm::dot(i_From, i_To) < 0) i_To = -i_To;
    return glm::normalize(i_From * (1.f - i_T) + i_To * i_T);
}

} // namespace

void PlayerController::Reflect(th::Reflector<PlayerController>& r) {
    r.Field("PlayerRB", &PlayerController::PlayerRB)
        .Field("PlayerAnimator", &PlayerController::PlayerAnimator)
        .Field("BroomStick", &PlayerController::BroomStick)
        .Field("PlayerRightHand", &PlayerController::PlayerRightHand)
        .Field("PlayerLeftHand", &PlayerController::PlayerLeftHand)
        .Field("ThrowPointArrowsHolder", &PlayerController::ThrowPointArrowsHolder)
        .Field("ThrowPoints", &PlayerController::ThrowPoints)
        .Field("ExitIndicator", &PlayerController::ExitIndicator)
        .Field("ExitPoint", &PlayerController::ExitPoint);
}

void PlayerController::OnEnable() {
    Component::OnEnable();
    // Subscribed only while enabled, so a disabled player does not react to presses.
    InputManager::OnActionButtonPressed.Add(this, &PlayerController::DoAction);
}

void PlayerController::OnDisable() {
    Component::OnDisable();
    InputManager::OnActionButtonPressed.Remove(this, &PlayerController::DoAction);
}

// ----- the physics step -------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
    Component::FixedUpdate();
    const InputManager& input = *InputManager::Instance();
    if (!input.IsPointerDown || m_HasLeft) {
        // Nearly a full stop in one step: at 0.02 s the factor is 0.002, so 5 units per second
        // become 0.01. The whole vector is scaled, vertical speed included.
        if (th::Rigidbody* rb = PlayerRB.Get())
            rb->SetVelocity(rb->Velocity() * (GetEngine().GetTime().FixedDeltaTime * 0.1f));
        m_IsRunning = false;
    } else {
        // Screen right is world +x, screen up is world +z.
        const th::Vector3 d(input.DragDirection.x, 0, input.DragDirection.y);
        PlayerMoveTowards(d);
        RotateTowards(d);
        m_IsRunning = true;
    }
    // Runs after the velocity is set, so the animator sees this step's speed.
    UpdateAnimator();
    UpdateIndicationArrows();
}

void PlayerController::PlayerMoveTowards(const th::Vector3&) {
    const float dt = GetEngine().GetTime().FixedDeltaTime;
    const GameConfig& config = Config();
    const th::Vector3 forward = GetTransform().Forward();
    th::Vector3 v;
    if (m_IsHoldingBody) {
        const th::Vector3 f = config.Input.ReverseInputWhenHoldingBody ? -forward : forward;
        // The step is part of the velocity itself: a configured speed of 250 at a 0.02 s step
        // gives 5 units per second, so changing the fixed step changes the walking speed too.
        v = f * config.GamePlay.MouvementSpeedWhileHolding * dt;
    } else {
        v = forward * config.GamePlay.MouvementSpeed * dt;
        // Only a free run lines the model up with the facing; while a body is held, its rotation
        // is not touched here.
        if (th::Animator* model = PlayerAnimator.Get())
            model->GetTransform().SetRotation(th::LookRotation(forward));
    }
    m_DummyForce = v;
    if (th::Rigidbody* rb = PlayerRB.Get()) rb->SetVelocity(v);
}

void PlayerController::RotateTowards(const th::Vector3& i_Direction) {
    th::Vector3 d = i_Direction;
    // A zero stick direction gives nothing to look at, so the facing stays as it is while
    // PlayerMoveTowards still runs at full speed along it.
    if (glm::dot(d, d) < 1e-10f) return;
    // The player then faces away from the stick; with ReverseInputWhenHoldingBody the velocity is
    // reversed as well, so the two cancel out and the player backs towards the stick.
    if (m_IsHoldingBody) d = -d;
    // The share of the remaining turn made in this step: 0.02 s at a RotationSpeed of 10 is a
    // fifth. The clamp stops a large speed from turning past the target.
    const float t =
        std::clamp(GetEngine().GetTime().FixedDeltaTime * Config().GamePlay.RotationSpeed, 0.f, 1.f);
    th::Transform& self = GetTransform();
    self.SetRotation(Nlerp(self.Rotation(), th::LookRotation(d, th::Axis::k_Up), t));
}

void PlayerController::UpdateAnimator() {
    th::Animator* animator = PlayerAnimator.Get();
    if (!animator) return;
    animator->SetBool("Running", m_IsRunning);
    animator->SetBool("Holding", m_IsHoldingBody);
    animator->SetBool("Pushing", m_IsCollidingWithPushable);
    animator->SetBool("HoldingHoe", m_IsHoldingWaterHoe);
    const th::Vector3 v = PlayerRB ? PlayerRB->Velocity() : th::Vector3(0);
    // Based on the squared speed: 2 units per second give 4 x 2.5 = 10, so animator thresholds on
    // Speed must use that scale.
    animator->SetFloat("Speed", glm::dot(v, v) * 2.5f);
}

void PlayerController::Point(th::GameObject* i_Arrow, const th::Vector3& i_Direction) const {
    // With no usable direction the arrow keeps its last rotation.
    if (!i_Arrow || glm::dot(i_Direction, i_Direction) < 1e-10f) return;
    i_Arrow->GetTransform().SetRotation(th::LookRotation(glm::normalize(i_Direction)));
}

void PlayerController::UpdateIndicationArrows() {
    const GameManager& game = *GameManager::Instance();
    const th::Vector3 here = GetTransform().Position();
    th::GameObject* exit = ExitPoint ? &ExitPoint->GetGameObject() : nullptr;
    // The exit object itself is switched along with its arrow, and goes off again if the level
    // stops being complete.
    if (game.IsCleaningComplete) {
        SetActive(ExitIndicator, !m_HasLeft);
        if (exit && !exit->ActiveSelf()) exit->SetActive(true);
        if (exit) Point(ExitIndicator.Get(), exit->GetTransform().Position() - here);
    } else {
        SetActive(ExitIndicator, false);
        if (exit && exit->ActiveSelf()) exit->SetActive(false);
    }

    th::GameObject* holder = ThrowPointArrowsHolder.Get();
    if (!holder) return;
    if (m_HasLeft || game.IsCleaningComplete || !m_IsHoldingBody) {
        SetActive(ThrowPointArrowsHolder, false);
        return;
    }
    SetActive(ThrowPointArrowsHolder, true);
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        th::GameObject* arrow = holder->Child(i);
        // An arrow without a matching throw point, or whose point has no Capacity left, is hidden:
        // with four arrows and three points the fourth stays off.
        const Dumpster* point = i < ThrowPoints.size() ? ThrowPoints[i].Get() : nullptr;
        const bool open = point && point->Capacity > 0;
        if (arrow->ActiveSelf() != open) arrow->SetActive(open);
        if (open) Point(arrow, point->GetTransform().Position() - here);
    }
}

// ----- actions ----------------------------------------------------------------------------------

void PlayerController::DoAction() {
    // The order settles which action wins when triggers overlap: held body, held hose, nearby
    // body, hydrant, exit. All but putting the hose back return at once; that one goes on to the
    // exit check, so a single call can release the hose and leave.
    if (!m_HasLeft) {
        if (m_IsHoldingBody) {
            if (DeadBody* body = m_DeadBody.Get()) body->Release(m_IsNearDumbster);
            // m_DeadBody still refers to the body afterwards, so this flag, not HeldBody(), tells
            // whether one is held.
            m_IsHoldingBody = false;
            SetActive(BroomStick, true);
            if (m_IsNearDumbster) {
                if (Dumpster* point = m_Dumbster.Get()) point->ThrowInAndClose();
                // Cleared here without waiting for a trigger exit, so the button does not offer to
                // hold the body just thrown.
                m_IsNearBody = false;
            }
            UpdateActionButtonText();
            return;
        }
        if (m_IsHoldingWaterHoe) {
            if (WaterHydrant* hydrant = m_WaterHydrant.Get()) {
                SetActive(BroomStick, true);
                hydrant->Release();
                m_IsHoldingWaterHoe = false;
            }
        } else {
            DeadBody* near = m_CollisionDeadBody.Get();
            // IsThrownAway keeps a disposed body from being picked up again while the near flag is
            // set.
            if (m_IsNearBody && near && !near->IsThrownAway) {
                m_DeadBody = near;
                SetActive(BroomStick, false);
                near->Hold(PlayerRightHand.Get());
                m_IsHoldingBody = true;
                UpdateActionButtonText();
                return;
            }
            if (m_IsNearWaterSource) {
                if (WaterHydrant* hydrant = m_WaterHydrant.Get()) {
                    SetActive(BroomStick, false);
                    hydrant->Use(PlayerLeftHand.Get());
                    m_IsHoldingWaterHoe = true;
                }
                UpdateActionButtonText();
                return;
            }
        }
        if (m_IsNearExit) {
            if (::ExitPoint* exit = ExitPoint.Get()) exit->PlayerExit();
            if (th::Animator* model = PlayerAnimator.Get()) model->GetGameObject().SetActive(false);
            // Nothing sets this back: from now on DoAction only refreshes the button and
            // FixedUpdate damps the body.
            m_HasLeft = true;
        }
    }
    UpdateActionButtonText();
}

void PlayerController::UpdateActionButtonText() {
    UIManager& ui = *UIManager::Instance();
    const InputVariablesEditor& input = Config().Input;
    auto show = [&](const char* i_Label) {
        if (th::GameObject* button = ui.ActionButton.Get()) button->SetActive(true);
        if (th::Text* label = ui.ActionButtonText.Get()) label->SetText(i_Label);
    };
    // The first match wins. The held-body cases come first because nothing else can be done until
    // the body is let go.
    if (m_IsHoldingBody && m_IsNearDumbster) {
        // No label where OnTriggerEnter does the throw itself; the hose case below follows the
        // same rule.
        if (!input.AutoThrowBodies) show("Throw");
    } else if (m_IsHoldingBody) {
        if (input.DisplayReleaseButton) show("Release");
    } else if (m_IsNearWaterSource) {
        if (!input.AutoPickupHose) show("Use");
    } else if (m_IsNearBody) {
        show("Hold");
    } else if (m_IsNearExit) {
        show("Exit");
    } else if (m_IsHoldingWaterHoe) {
        show("Release");
    } else {
        SetActive(ui.ActionButton, false);
    }
    // Comes last so that it overrides any label chosen above once the player has left.
    if (m_HasLeft) SetActive(ui.ActionButton, false);
}

// ----- contacts ---------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(th::Collider& i_Other) {
    th::GameObject& other = i_Other.GetGameObject();
    const InputVariablesEditor& input = Config().Input;
    if (other.CompareTag(k_DeadBodyTag)) {
        m_IsNearBody = true;
        m_CollisionDeadBody = other.GetComponent<DeadBody>();
        // Without the two holding checks, DoAction would drop the held body or put the hose back
        // instead of picking this body up.
        if (input.AutoPickBodies && !m_IsHoldingBody && !m_IsHoldingWaterHoe) DoAction();
    } else if (other.CompareTag(k_DumpsterTag)) {
        m_Dumbster = other.GetComponent<Dumpster>();
        // A closed dumpster is remembered but does not set the near flag, so entering it never
        // triggers a throw.
        if (m_Dumbster && !m_Dumbster->IsClosed) {
            m_IsNearDumbster = true;
            if (m_IsHoldingBody && input.AutoThrowBodies) DoAction();
        }
    } else if (other.CompareTag(k_WaterSourceTag)) {
        // Ignored while the hose is held, so m_WaterHydrant stays the hydrant the hose came from,
        // which DoAction needs for the release.
        if (!m_IsHoldingWaterHoe) {
            m_IsNearWaterSource = true;
            m_WaterHydrant = other.GetComponent<WaterHydrant>();
            if (input.AutoPickupHose && GameManager::Instance()->ThrewAllBodies) DoAction();
        }
    } else if (other.CompareTag(k_ExitTag)) {
        m_IsNearExit = true;
        DoAction();
        // With free hands beside a hydrant, the first call may take the hose; this second one puts
        // it back and goes on to leave.
        if (m_IsHoldingWaterHoe) DoAction();
    }
    UpdateActionButtonText();
}

void PlayerController::OnTriggerExit(th::Collider& i_Other) {
    // Only the flags are cleared. The refs stay, which lets DoAction return the hose to its
    // hydrant after the player has walked away from it.
    th::GameObject& other = i_Other.GetGameObject();
    if (other.CompareTag(k_DeadBodyTag))
        m_IsNearBody = false;
    else if (other.CompareTag(k_DumpsterTag))
        m_IsNearDumbster = false;
    else if (other.CompareTag(k_ExitTag))
        m_IsNearExit = false;
    else if (other.CompareTag(k_WaterSourceTag))
        m_IsNearWaterSource = false;
    UpdateActionButtonText();
}

void PlayerController::OnCollisionEnter(const th::Collision& i_Collision) {
    // Only the animator's Pushing state uses this, from the next physics step on; the action
    // button is unaffected.
    if (i_Collision.GetGameObject().CompareTag(k_PushableTag)) m_IsCollidingWithPushable = true;
}

void PlayerController::OnCollisionExit(const th::Collision& i_Collision) {
    if (i_Collision.GetGameObject().CompareTag(k_PushableTag)) m_IsCollidingWithPushable = false;
}

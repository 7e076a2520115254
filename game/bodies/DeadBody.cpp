/*
 * Ties a body's grip to the hand that carries it: Hold sets the hand and shows the grip,
 * FixedUpdate follows the hand, and Release hides the grip and, inside a disposal point, reports
 * the body to GameManager.
 */
#include "game/bodies/DeadBody.h"

#include "game/flow/GameManager.h"
#include "game/sound/GameSounds.h"

void DeadBody::OnEnable() {
    Component::OnEnable();
    GameManager::Instance()->DeadBodies += 1;
    if (th::Rigidbody* grip = HoldingPointRB.Get()) grip->SetKinematic(true);
}

void DeadBody::FixedUpdate() {
    Component::FixedUpdate();
    // Release leaves m_Target set, so this flag alone stops the grip from following the old hand.
    if (!IsHeld) return;
    th::GameObject* hand = m_Target.Get();
    th::Rigidbody* grip = HoldingPointRB.Get();
    if (hand && grip) grip->MovePosition(hand->GetTransform().Position());
}

void DeadBody::Hold(th::GameObject* i_Hand) {
    IsHeld = true;
    m_Target = i_Hand;
    if (th::Rigidbody* grip = HoldingPointRB.Get(); grip && i_Hand) {
        const th::Vector3 at = i_Hand->GetTransform().Position();
        // The grip joins the simulation where the hand is, so the joint pulls from there.
        grip->GetTransform().SetPosition(at);
        grip->MovePosition(at);
    }
    if (th::GameObject* point = HoldingPoint.Get()) point->SetActive(true);
    GameSounds::Play(eGameSound::PickUp);
}

void DeadBody::Release(bool i_InsideDubster) {
    if (th::GameObject* point = HoldingPoint.Get()) point->SetActive(false);
    IsHeld = false;
    // A body merely dropped stops here, still visible and not counted as disposed of.
    if (!i_InsideDubster) return;
    if (th::GameObject* character = CharacterNode.Get()) character->SetActive(false);
    IsThrownAway = true;
    GameManager::Instance()->DeadBodyDisposed();
}

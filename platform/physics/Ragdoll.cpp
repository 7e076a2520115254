/*
 * Builds a jointed capsule figure from a constant table, one child object per row under a root
 * that has no body. Each row yields a collider, then a rigid body, then, except for the pelvis, a
 * joint to a body built earlier in the same loop. Positions are local to the root, so placing the
 * root first places the whole figure.
 */
#include "platform/physics/Ragdoll.h"

#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace th {

namespace {

// Parent is a row index, or -1 for the part without a joint. Swing and Twist are passed to the
// joint's limits.
struct PartDef {
    const char* Name;
    Vector3 Centre; // relative to the pelvis
    float Radius, Height;
    CapsuleCollider::eDirection Dir;
    int Parent;
    Vector3 Joint; // joint point relative to the pelvis
    float Share;   // of the total mass
    float Swing, Twist;
};

using D = CapsuleCollider::eDirection;
// A parent's row must come before its children, because Build looks it up in the list it is still
// filling. The mass shares add up to 1.
const PartDef k_Parts[Ragdoll::k_PartCount] = {
    {"Pelvis", {0, 0, 0}, 0.15f, 0.40f, D::X, -1, {0, 0, 0}, 0.16f, 0, 0},
    {"Spine", {0, 0.25f, 0}, 0.13f, 0.36f, D::X, 0, {0, 0.12f, 0}, 0.12f, 20, 15},
    {"Chest", {0, 0.50f, 0}, 0.15f, 0.40f, D::X, 1, {0, 0.37f, 0}, 0.16f, 20, 15},
    {"Head", {0, 0.80f, 0}, 0.11f, 0.30f, D::Y, 2, {0, 0.65f, 0}, 0.08f, 40, 45},
    {"ArmL", {-0.42f, 0.50f, 0}, 0.06f, 0.50f, D::X, 2, {-0.17f, 0.50f, 0}, 0.06f, 70, 40},
    {"ArmR", {0.42f, 0.50f, 0}, 0.06f, 0.50f, D::X, 2, {0.17f, 0.50f, 0}, 0.06f, 70, 40},
    {"ThighL", {-0.10f, -0.30f, 0}, 0.08f, 0.45f, D::Y, 0, {-0.10f, -0.08f, 0}, 0.10f, 50, 20},
    {"ThighR", {0.10f, -0.30f, 0}, 0.08f, 0.45f, D::Y, 0, {0.10f, -0.08f, 0}, 0.10f, 50, 20},
    {"ShinL", {-0.10f, -0.75f, 0}, 0.06f, 0.45f, D::Y, 6, {-0.10f, -0.53f, 0}, 0.08f, 40, 10},
    {"ShinR", {0.10f, -0.75f, 0}, 0.06f, 0.45f, D::Y, 7, {0.10f, -0.53f, 0}, 0.08f, 40, 10},
};

} // namespace

Ragdoll Ragdoll::Build(Engine& i_Engine, const Vector3& i_Position, const Quaternion& i_Rotation,
                       const std::string& i_Name, GameObject* i_Parent, float i_TotalMass) {
    Ragdoll r;
    r.Root = i_Engine.CreateObject(i_Name, i_Parent);
    r.Root->GetTransform().SetPositionAndRotation(i_Position, i_Rotation);
    for (const PartDef& p : k_Parts) {
        GameObject* o = i_Engine.CreateObject(p.Name, r.Root);
        o->GetTransform().SetLocalPosition(p.Centre);
        auto* col = o->AddComponent<CapsuleCollider>();
        col->SetRadius(p.Radius);
        col->SetHeight(p.Height);
        col->SetDirection(p.Dir);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(i_TotalMass * p.Share);
        rb->SetDrag(0.05f);
        rb->SetAngularDrag(0.5f);
        if (p.Parent >= 0) {
            Vector3 bone = glm::normalize(p.Centre - p.Joint);
            auto* j = o->AddComponent<CharacterJoint>();
            j->SetConnectedBody(r.Parts[static_cast<std::size_t>(p.Parent)]);
            // Parts are not rotated against the root, so a plain difference gives the local
            // anchor: for ArmL -0.17 + 0.42 = 0.25 along x, the arm's inner end.
            j->SetAnchor(p.Joint - p.Centre);
            j->SetAxis(bone);
            // The swing axis must not be parallel to the bone: upright bones take X, while the
            // arms, which lie along X, take Z.
            j->SetSwingAxis(std::abs(bone.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1));
            j->SetSwingLimits(p.Swing, p.Swing * 0.5f);
            j->SetTwistLimits(-p.Twist, p.Twist);
        }
        r.Parts.push_back(rb);
    }
    return r;
}

} // namespace th

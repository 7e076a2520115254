/*
 * Scatters the pieces of a broken model by pairing each rigid body with the rest position at the
 * same index of a second list. SetRefs fills both lists, and Awake does so when there are no
 * bodies yet. Explode then uses the pairs to restart every blast from rest, which is why
 * ResetObject only has to switch the two models.
 */
#include "kit/explosives/ExplodingObjectBase.h"

#include "kit/core/Utils.h"

namespace VelmoraSDKSlim {

ExplodingObjectBase::ExplodingObjectBase() {
    // The lambda draws from this object's own generator through the captured pointer, so it may
    // only be called while the object lives.
    RandomRange = [this](float i_Min, float i_Max) {
        // Both bounds included, as the runtime's range does.
        const double u = static_cast<double>(m_Random()) / static_cast<double>(std::mt19937::max());
        // The fraction u runs from 0 to 1. For the range -2 to 2, a u of 0 gives -2, 0.75 gives 1
        // and 1 gives 2. Equal bounds return that bound.
        return static_cast<float>(i_Min + (i_Max - i_Min) * u);
    };
}

void ExplodingObjectBase::GatherPieces() {
    th::GameObject* broken = ExplodedModel.Get();
    if (!broken) return;
    for (std::size_t i = 0; i < broken->ChildCount(); ++i) {
        th::GameObject& piece = *broken->Child(i);
        th::Rigidbody* body = piece.GetComponent<th::Rigidbody>();
        if (!body) body = piece.AddComponent<th::Rigidbody>();
        ExplodedModelPieces.emplace_back(body);
        body->SetKinematic(true);
        // Must be read while the piece is at rest, since every later Explode returns it to this
        // spot. The body was added in the same pass, which keeps the two lists aligned.
        ExplodedModelPiecesPos.push_back(piece.GetTransform().LocalPosition());
    }
}

void ExplodingObjectBase::SetRefs() {
    Model = Utils::FindDeepChild(GetGameObject(), "Model");
    ExplodedModel = Utils::FindDeepChild(GetGameObject(), "Exploded Model");
    // GatherPieces only appends, so without clearing both lists a second call would enter each
    // piece twice.
    ExplodedModelPieces.clear();
    ExplodedModelPiecesPos.clear();
    GatherPieces();
}

void ExplodingObjectBase::Awake() {
    th::Component::Awake();
    if (!Model || !ExplodedModel) return;
    Model->SetActive(true);
    ExplodedModel->SetActive(false);
    if (ExplodedModelPieces.empty()) GatherPieces();
}

// ResetObject is virtual, so a derived class's own reset also runs on disable.
void ExplodingObjectBase::OnDisable() {
    th::Component::OnDisable();
    ResetObject();
}

void ExplodingObjectBase::Explode(const th::Vector3& i_ExplosionCenter) {
    if (!ExplodedModel) return;
    if (Model) Model->SetActive(false);
    ExplodedModel->SetActive(true);
    const th::Vector3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    for (std::size_t i = 0; i < ExplodedModelPieces.size() && i < ExplodedModelPiecesPos.size(); ++i) {
        m_DummyPiece = ExplodedModelPieces[i];
        th::Rigidbody* piece = m_DummyPiece.Get();
        // A skipped piece takes no draws, so the pieces after it get the numbers it would have
        // used.
        if (!piece) continue;
        th::Transform& t = piece->GetTransform();
        t.SetLocalPosition(ExplodedModelPiecesPos[i]);
        t.SetLocalRotation(th::Quaternion(1, 0, 0, 0));
        // Speed left over from an earlier blast would otherwise add to the new impulses.
        piece->SetVelocity({0, 0, 0});
        piece->SetAngularVelocity({0, 0, 0});
        piece->SetKinematic(false);
        piece->SyncToTransform(); // the blast pushes from the rest position, not from where it flew
        // Each draw is a statement of its own because C++ leaves the evaluation order of function
        // arguments open, and the seeded sequence must reach the same quantities on every run.
        const float force = RandomRange(ExplosionForceRange.x, ExplosionForceRange.y);
        const float upwards = RandomRange(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
        piece->AddExplosionForce(force, i_ExplosionCenter, ExplosionRadius, upwards, th::eForceMode::Impulse);
        piece->AddForce(right * RandomRange(-HorizontalForce, HorizontalForce), th::eForceMode::Impulse);
        const float tx = RandomRange(-Torque, Torque);
        const float ty = RandomRange(-Torque, Torque);
        const float tz = RandomRange(-Torque, Torque);
        piece->AddTorque(right * tx + up * ty + forward * tz, th::eForceMode::Impulse);
    }
}

void ExplodingObjectBase::ResetObject() {
    if (Model) Model->SetActive(true);
    if (ExplodedModel) ExplodedModel->SetActive(false);
}

void ExplodingObjectBase::Reflect(th::Reflector<ExplodingObjectBase>& r) {
    r.Field("Model", &ExplodingObjectBase::Model)
        .Field("ExplodedModel", &ExplodingObjectBase::ExplodedModel)
        .Field("ExplodedModelPieces", &ExplodingObjectBase::ExplodedModelPieces)
        .Field("ExplodedModelPiecesPos", &ExplodingObjectBase::ExplodedModelPiecesPos)
        .Field("ExplosionForceRange", &ExplodingObjectBase::ExplosionForceRange)
        .Field("ExplosionUpModifierRange", &ExplodingObjectBase::ExplosionUpModifierRange)
        .Field("HorizontalForce", &ExplodingObjectBase::HorizontalForce)
        .Field("Torque", &ExplodingObjectBase::Torque)
        .Field("ExplosionRadius", &ExplodingObjectBase::ExplosionRadius);
}

} // namespace VelmoraSDKSlim

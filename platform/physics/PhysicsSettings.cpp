#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

void PhysicsSettings::OnEnable() {
    Component::OnEnable();
    PhysicsWorld& world = GetEngine().GetOrAddSystem<PhysicsWorld>();
    for (const LayerPair& p : IgnoreLayers) world.SetLayersCollide(p.A, p.B, false);
    m_PreviousIterations = world.SolverIterations();
    if (SolverIterations > 0) world.SetSolverIterations(SolverIterations);
}

void PhysicsSettings::OnDisable() {
    Component::OnDisable();
    PhysicsWorld& world = GetEngine().GetOrAddSystem<PhysicsWorld>();
    for (const LayerPair& p : IgnoreLayers) world.SetLayersCollide(p.A, p.B, true);
    if (SolverIterations > 0) world.SetSolverIterations(m_PreviousIterations);
}

} // namespace th

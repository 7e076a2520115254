/*
 * Enabling clears the collision bits of the listed layer pairs in the physics world, and disabling
 * sets them again, using the list as it stands at that moment.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

void PhysicsSettings::OnEnable() {
    Component::OnEnable();
    PhysicsWorld& world = GetEngine().GetOrAddSystem<PhysicsWorld>();
    for (const LayerPair& p : IgnoreLayers) world.SetLayersCollide(p.A, p.B, false);
}

void PhysicsSettings::OnDisable() {
    Component::OnDisable();
    PhysicsWorld& world = GetEngine().GetOrAddSystem<PhysicsWorld>();
    for (const LayerPair& p : IgnoreLayers) world.SetLayersCollide(p.A, p.B, true);
}

} // namespace th

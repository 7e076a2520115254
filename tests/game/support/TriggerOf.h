#pragma once
// The trigger collider of a level object (a body, a disposal point's mouth, the exit), for tests
// that check or steer to it.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace th::test {

/// The object's first trigger collider, or null.
inline const Collider* TriggerOf(const GameObject& i_O) {
    for (const auto& c : i_O.Components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->IsTrigger()) return col;
    return nullptr;
}

} // namespace th::test

/*
 * Finds live roots by name, in list order.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace th {

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& i_Name) const {
    for (auto& r : m_Roots)
        if (r->IsAlive() && r->Name() == i_Name) return r.get();
    return nullptr;
}

} // namespace th

#pragma once
// Copies of templates and of live objects. The copy's reflected fields equal the original's;
// references to objects inside the copied tree point into the copy. The copy's hooks run in
// execution order once it is placed (creation, then enable when active).
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"

namespace th {

/// Copies a tree into a detached tree (no hooks); throws AssetError for an unregistered component.
std::unique_ptr<GameObject> CloneTree(Engine& i_Engine, const GameObject& i_Original);

/// Copies the template under i_Parent (nullptr: the active scene's root).
GameObject* Instantiate(const Template& i_Template, GameObject* i_Parent = nullptr);
GameObject* Instantiate(const Template& i_Template, const Vector3& i_Position, const Quaternion& i_Rotation,
                        GameObject* i_Parent = nullptr);
/// Copies a live object, with its own activity, at the active scene's root unless a parent is given.
GameObject* Instantiate(const GameObject& i_Original, GameObject* i_Parent = nullptr);
GameObject* Instantiate(const GameObject& i_Original, const Vector3& i_Position, const Quaternion& i_Rotation,
                        GameObject* i_Parent = nullptr);

} // namespace th

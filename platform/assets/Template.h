#pragma once
// A template (prefab) file: a tree of objects kept out of every scene, copied by Instantiate.
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"

namespace th {

class Template : public Asset {
public:
    /// The tree copied by Instantiate; never awoken, in no scene.
    GameObject* Root() const { return m_Root.get(); }
    void SetRoot(std::unique_ptr<GameObject> i_Root) { m_Root = std::move(i_Root); }

private:
    std::unique_ptr<GameObject> m_Root;
};

} // namespace th

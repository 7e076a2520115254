#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// A list of scene objects, as the pool keeps its idle and handed-out copies.
struct SceneObjectList {
    std::vector<th::Ref<th::GameObject>> List;

    SceneObjectList() = default;
    /// Around a list made for it (the pool's freshly built copies).
    explicit SceneObjectList(std::vector<th::Ref<th::GameObject>> i_List) : List(std::move(i_List)) {}

    static void Reflect(th::Reflector<SceneObjectList>& r) { r.Field("List", &SceneObjectList::List); }
};

} // namespace VelmoraSDKSlim

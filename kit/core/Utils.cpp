/*
 * Looks up a scene object by name among the descendants of another; the starting object itself is
 * not tested.
 */
#include "kit/core/Utils.h"

namespace VelmoraSDKSlim::Utils {

th::GameObject* FindDeepChild(const th::GameObject& i_Parent, std::string_view i_Name) {
    if (th::GameObject* direct = i_Parent.FindChild(i_Name)) return direct;
    for (std::size_t i = 0; i < i_Parent.ChildCount(); ++i) {
        const th::GameObject* child = i_Parent.Child(i);
        // A child that is no longer alive is skipped together with its subtree.
        if (!child->IsAlive()) continue;
        if (th::GameObject* found = FindDeepChild(*child, i_Name)) return found;
    }
    return nullptr;
}

} // namespace VelmoraSDKSlim::Utils

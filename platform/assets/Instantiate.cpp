/*
 * Copies object trees in two passes. CopyInto walks the original depth first, building each object
 * and component and noting original-to-copy pairs in the context's Map; CloneTree then runs the
 * collected fixups. The Instantiate overloads set the pose on the detached copy and only then let
 * the engine adopt it, so hooks see the final position.
 */
#include "platform/assets/Instantiate.h"

#include "platform/assets/Reflection.h"
#include "platform/core/TypeName.h"

namespace th {

namespace {
void CopyInto(Engine& i_E, const GameObject& i_Src, GameObject& o_Dst, CloneContext& i_Ctx) {
    i_Ctx.Map[&i_Src] = &o_Dst;
    o_Dst.SetTag(i_Src.Tag());
    o_Dst.SetActive(i_Src.ActiveSelf());
    Transform& t = o_Dst.GetTransform();
    t.SetLocalPosition(i_Src.GetTransform().LocalPosition());
    t.SetLocalRotation(i_Src.GetTransform().LocalRotation());
    t.SetLocalScale(i_Src.GetTransform().LocalScale());
    for (auto& c : i_Src.Components()) {
        // Components on their way out are left behind, as are dead children below.
        if (c->IsDestroyRequested() || !c->IsAlive()) continue;
        const Component& original = *c;
        const TypeInfo* info = TypeRegistry::Instance().Find(typeid(original));
        if (!info || !info->IsComponent)
            throw AssetError("cannot copy '" + i_Src.Path() + "': component " +
                             QualifiedTypeName(typeid(original)) + " is not registered");
        std::unique_ptr<Object> made = info->Create();
        info->Copy(*c, *made, i_Ctx);
        auto* comp = static_cast<Component*>(made.release());
        // Enabled state and execution order come from the live component, not from its type's
        // defaults, so changes made to this instance carry over.
        comp->SetEnabled(c->Enabled());
        i_Ctx.Map[c.get()] = comp;
        o_Dst.AddComponent(std::unique_ptr<Component>(comp), c->ExecutionOrder());
    }
    for (std::size_t i = 0; i < i_Src.ChildCount(); ++i) {
        const GameObject& child = *i_Src.Child(i);
        if (!child.IsAlive()) continue;
        CopyInto(i_E, child, *i_E.CreateObject(child.Name(), &o_Dst), i_Ctx);
    }
}

void SetWorldPose(GameObject& o_Root, GameObject* i_Parent, const Vector3& i_P, const Quaternion& i_R) {
    if (!i_Parent) {
        o_Root.GetTransform().SetLocalPosition(i_P);
        o_Root.GetTransform().SetLocalRotation(i_R);
        return;
    }
    const Transform& pt = i_Parent->GetTransform();
    // Converts the world pose to the parent's space. With an unrotated, unscaled parent at (10, 0,
    // 0), world (12, 0, 0) becomes local (2, 0, 0). The copied local scale is left alone.
    o_Root.GetTransform().SetLocalPosition(pt.InverseTransformPoint(i_P));
    o_Root.GetTransform().SetLocalRotation(glm::inverse(pt.Rotation()) * i_R);
}
} // namespace

std::unique_ptr<GameObject> CloneTree(Engine& i_Engine, const GameObject& i_Original) {
    auto root = i_Engine.CreateDetachedObject(i_Original.Name());
    CloneContext ctx;
    CopyInto(i_Engine, i_Original, *root, ctx);
    // Runs after the whole tree is copied, because a component may refer to an object that is
    // copied later and has no Map entry until then.
    for (auto& f : ctx.Fixups) f();
    return root;
}

GameObject* Instantiate(const Template& i_Template, GameObject* i_Parent) {
    Engine& e = Engine::Get();
    return e.Adopt(CloneTree(e, *i_Template.Root()), i_Parent);
}

GameObject* Instantiate(const Template& i_Template, const Vector3& i_Position, const Quaternion& i_Rotation,
                        GameObject* i_Parent) {
    Engine& e = Engine::Get();
    auto tree = CloneTree(e, *i_Template.Root());
    SetWorldPose(*tree, i_Parent, i_Position, i_Rotation);
    return e.Adopt(std::move(tree), i_Parent);
}

GameObject* Instantiate(const GameObject& i_Original, GameObject* i_Parent) {
    Engine& e = i_Original.GetEngine();
    auto tree = CloneTree(e, i_Original);
    // The original may sit under a parent, where its local pose means nothing at the scene root:
    // local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) must become (6, 0, 0). With
    // a parent given, the local pose is kept relative to that parent.
    if (!i_Parent)
        SetWorldPose(*tree, nullptr, i_Original.GetTransform().Position(),
                     i_Original.GetTransform().Rotation());
    return e.Adopt(std::move(tree), i_Parent);
}

GameObject* Instantiate(const GameObject& i_Original, const Vector3& i_Position, const Quaternion& i_Rotation,
                        GameObject* i_Parent) {
    Engine& e = i_Original.GetEngine();
    auto tree = CloneTree(e, i_Original);
    SetWorldPose(*tree, i_Parent, i_Position, i_Rotation);
    return e.Adopt(std::move(tree), i_Parent);
}

} // namespace th

/*
 * Keeps the object tree: a parent or scene owns each attached object through a unique_ptr list,
 * and moving an object means taking that pointer out of one list and putting it in another.
 * Activity is cached per object and recomputed down the subtree after a switch or a move, and the
 * engine hears of the changed objects afterwards in one call. Attaching a component also ends in
 * an engine call, made once the component is fully set up.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace th {

GameObject::GameObject(Engine& i_Engine, std::string i_Name)
    : m_Engine(&i_Engine), m_Name(std::move(i_Name)), m_Transform(*this) {}

// Components go first: their destructors may still look at the object's children.
GameObject::~GameObject() {
    m_Components.clear();
    m_Children.clear();
}

Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return o->m_Scene;
}

void GameObject::SetActive(bool i_Active) {
    if (m_ActiveSelf == i_Active) return;
    m_ActiveSelf = i_Active;
    std::vector<GameObject*> changed;
    RefreshActiveInHierarchy(changed);
    if (!changed.empty()) m_Engine->ActivationChanged(changed, m_ActiveInHierarchy);
}

// An object is active when its own switch is on and its parent is active, or, for a root, when it
// is in a scene. An unchanged result ends the descent, since descendants depend on it alone:
// switching off a parent skips a child that was already off, with everything below it.
void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& o_Changed) {
    const bool now = m_ActiveSelf && (m_Parent ? m_Parent->m_ActiveInHierarchy : m_Scene != nullptr);
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    o_Changed.push_back(this);
    for (auto& c : m_Children) c->RefreshActiveInHierarchy(o_Changed);
}

// Hands ownership to the caller, who must store the pointer or the object dies with it. Null means
// that no parent or scene holds the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (m_Parent)
        list = &m_Parent->m_Children;
    else if (m_Scene)
        list = &m_Scene->m_Roots;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    m_Parent = nullptr;
    m_Scene = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* i_Parent, bool i_WorldPositionStays) {
    // A null parent counts as no change only for an object that is already a scene root.
    if (i_Parent == m_Parent && (i_Parent || m_Scene)) return;
    // The walk starts at the new parent itself, so parenting an object to itself throws too. A
    // cycle would make every walk up the parents endless.
    for (GameObject* p = i_Parent; p; p = p->m_Parent)
        if (p == this)
            throw std::logic_error("SetParent: '" + Path() + "' cannot become a child of its own descendant");
    // Scene and world pose must be read before detaching, which clears the parent and scene links
    // they come from.
    Scene* scene = GetScene();
    const Vector3 worldPos = m_Transform.Position();
    const Quaternion worldRot = m_Transform.Rotation();
    const Vector3 worldScale = m_Transform.LossyScale();
    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) throw std::logic_error("SetParent: '" + m_Name + "' has no owner");
    if (i_Parent) {
        m_Parent = i_Parent;
        i_Parent->m_Children.push_back(std::move(self));
    } else {
        // A former child stays in the scene of its old root; the active scene serves only when
        // that root had none.
        Scene* target = scene ? scene : &m_Engine->ActiveScene();
        m_Scene = target;
        target->m_Roots.push_back(std::move(self));
    }
    if (i_WorldPositionStays) {
        m_Transform.SetPosition(worldPos);
        m_Transform.SetRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local scale 3. An axis where the parent's
        // scale is 0 gets 0 instead of a division by zero.
        const Vector3 ps = i_Parent ? i_Parent->GetTransform().LossyScale() : Vector3(1);
        m_Transform.SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : 0,
                                          ps.y != 0 ? worldScale.y / ps.y : 0,
                                          ps.z != 0 ? worldScale.z / ps.z : 0));
    } else {
        m_Transform.MarkDirty();
    }
    // An object moved under a parent already due for destruction is requested for destruction as
    // well.
    if (i_Parent && i_Parent->m_DestroyRequested) m_Engine->RequestDestroy(*this);
    std::vector<GameObject*> changed;
    RefreshActiveInHierarchy(changed);
    if (!changed.empty()) m_Engine->ActivationChanged(changed, m_ActiveInHierarchy);
}

int GameObject::SiblingIndex() const {
    // Without an owner the object's own children stand in; it is never among them, so the result
    // is 0.
    const auto& list = m_Parent ? m_Parent->m_Children : (m_Scene ? m_Scene->m_Roots : m_Children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int i_Index) {
    auto* list = m_Parent ? &m_Parent->m_Children : (m_Scene ? &m_Scene->m_Roots : nullptr);
    if (!list) return;
    const int from = SiblingIndex();
    const int to = std::clamp(i_Index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The index is the final position, counted after the removal: in A B C D, moving A to 2 leaves
    // B C D, then gives B C A D.
    list->insert(list->begin() + to, std::move(self));
}

// The huge index is clamped to the last position.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::FindChild(std::string_view i_Name) const {
    for (auto& c : m_Children)
        if (c->IsAlive() && c->m_Name == i_Name) return c.get();
    return nullptr;
}

// An empty path returns this object, and a missing step ends the search with null. "A/B" looks up
// A here, then B among A's children.
GameObject* GameObject::FindPath(std::string_view i_Path) const {
    const GameObject* o = this;
    while (!i_Path.empty() && o) {
        const auto slash = i_Path.find('/');
        const std::string_view part = i_Path.substr(0, slash);
        o = o->FindChild(part);
        i_Path = slash == std::string_view::npos ? std::string_view{} : i_Path.substr(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return *o;
}

std::string GameObject::Path() const {
    std::string p = m_Name;
    for (const GameObject* o = m_Parent; o; o = o->m_Parent) p = o->m_Name + "/" + p;
    return p;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> i_Component, int i_ExecutionOrder) {
    Component* raw = i_Component.get();
    Attach(std::move(i_Component), i_ExecutionOrder);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> i_C, int i_Order) {
    i_C->m_Owner = this;
    i_C->m_Order = i_Order;
    i_C->m_Seq = m_Engine->m_NextSeq++;
    // A component added to an object already due for destruction carries the same mark, so
    // GetComponent skips it from the start.
    i_C->m_DestroyRequested = m_DestroyRequested;
    Component& c = *i_C;
    m_Components.push_back(std::move(i_C));
    m_Engine->OnComponentAttached(c);
}

} // namespace th

#pragma once
// A scene object: name, tag, activation, a transform, components and children it owns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace th {

class Engine;
class Scene;

class GameObject : public Object {
public:
    /// Use Engine::CreateObject; objects are owned by their parent or scene.
    GameObject(Engine& i_Engine, std::string i_Name);
    ~GameObject() override;

    Engine& GetEngine() const { return *m_Engine; }
    /// The scene that owns the object's root, or nullptr for a template that is in no scene.
    Scene* GetScene() const;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string i_Name) { m_Name = std::move(i_Name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string i_Tag) { m_Tag = std::move(i_Tag); }
    bool CompareTag(std::string_view i_Tag) const { return m_Tag == i_Tag; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Runs the enable or disable hooks down the subtree whose activity changes.
    void SetActive(bool i_Active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    // Hierarchy.
    GameObject* Parent() const { return m_Parent; }
    /// Moves the object under a new parent (nullptr: the scene root). With i_WorldPositionStays the
    /// world pose is kept, else the local values are kept.
    void SetParent(GameObject* i_Parent, bool i_WorldPositionStays = true);
    std::size_t ChildCount() const { return m_Children.size(); }
    GameObject* Child(std::size_t i_Index) const { return m_Children.at(i_Index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int i_Index);
    void SetAsLastSibling();
    /// Direct child with this name, or nullptr.
    GameObject* FindChild(std::string_view i_Name) const;
    /// Object at a '/'-separated path of child names below this one.
    GameObject* FindPath(std::string_view i_Path) const;
    /// The topmost ancestor (itself at a root).
    GameObject& Root();
    /// "Root/Child/Grandchild", for messages.
    std::string Path() const;

    // Components.
    template <class T, class... A> T* AddComponent(A&&... i_Args) {
        auto c = std::make_unique<T>(std::forward<A>(i_Args)...);
        T* raw = c.get();
        Attach(std::move(c), ExecutionOrderOf<T>());
        return raw;
    }
    /// Adds a component made elsewhere (the asset loader's factories), with its execution order.
    Component* AddComponent(std::unique_ptr<Component> i_Component, int i_ExecutionOrder);

    template <class T> T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool i_IncludeInactive = false) const {
        if (!i_IncludeInactive && !m_ActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : m_Children)
            if (auto* t = ch->GetComponentInChildren<T>(i_IncludeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool i_IncludeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, i_IncludeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_Parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    /// Depth-first pre-order visit of this object and its descendants.
    template <class F> void VisitSubtree(F&& i_Fn) {
        i_Fn(*this);
        for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->VisitSubtree(i_Fn);
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> i_C, int i_Order);
    void RefreshActiveInHierarchy(std::vector<GameObject*>& o_Changed);
    std::unique_ptr<GameObject> DetachFromOwner();
    template <class T> void CollectInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive) const {
        if (!i_IncludeInactive && !m_ActiveInHierarchy) return;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) o_Out.push_back(t);
        for (auto& ch : m_Children) ch->CollectInChildren<T>(o_Out, i_IncludeInactive);
    }

    Engine* m_Engine;
    Scene* m_Scene = nullptr; // set on roots; children ask their root
    std::string m_Name;
    std::string m_Tag = "Untagged";
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_DestroyRequested = false;
    bool m_Destroying = false; // its disable and destroy hooks are running
    Transform m_Transform;
    GameObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <class T> T* Component::GetComponent() const { return m_Owner->GetComponent<T>(); }

} // namespace th

#pragma once
// Base of every manager: at most one registered instance per T, found or created on first access.
// Main thread only.
#include <string>

#include "kit/core/ISingelton.h"
#include "kit/core/SingletonBase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"

namespace VelmoraSDKSlim {

template <class T> class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
public:
    /// Set on the scene object: at creation the object leaves its parent and survives scene loads.
    bool DontDestroyLoad = false;

    /// The registered instance; else the first T in the loaded scenes (even one whose creation hook
    /// has not yet run); else a new object "[Singleton] <qualified name>" carrying a fresh T.
    /// Throws std::logic_error when no engine exists on this thread.
    static T* Instance() {
        if (T* live = Registered()) return live;
        th::Engine& engine = th::Engine::Get();
        if (T* found = engine.FindObjectOfType<T>()) {
            s_Instance = found;
            return found;
        }
        th::GameObject* object = engine.CreateObject("[Singleton] " + th::QualifiedTypeName<T>());
        T* made = object->template AddComponent<T>();
        s_Instance = made;
        return made;
    }
    /// True when no live instance is registered; never searches or creates.
    static bool IsInstanceNull() { return Registered() == nullptr; }

    /// Detaches the object to the scene root and makes it survive scene loads.
    void setPersistent() {
        DontDestroyLoad = true;
        th::GameObject& object = this->GetGameObject();
        if (object.Parent()) object.SetParent(nullptr);
        this->GetEngine().MarkPersistent(&object);
    }

    bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool i_Enabled) override { m_IsSingletonLogsEnabled = i_Enabled; }
    /// True when this component met a registered instance at creation and destroyed its object.
    bool IsDestroyed() const { return m_IsDestroyed; }

    /// Registration and duplicate removal; subclasses extend OnCreatedEvent instead.
    void Awake() final {
        SingletonBase<Singleton<T>>::Awake();
        T* self = static_cast<T*>(this);
        T* registered = Registered();
        if (!registered) {
            s_Instance = self;
        } else if (registered != self) {
            m_IsDestroyed = true;
            this->GetEngine().Destroy(&this->GetGameObject());
            return;
        }
        if (DontDestroyLoad) setPersistent();
        OnCreatedEvent();
    }
    /// Runs once, after registration, for the instance that stays.
    virtual void OnCreatedEvent() {}
    void Start() override { SingletonBase<Singleton<T>>::Start(); }
    void OnDisable() override { SingletonBase<Singleton<T>>::OnDisable(); }
    void OnDestroy() override { SingletonBase<Singleton<T>>::OnDestroy(); }

    static void Reflect(th::Reflector<Singleton>& r) {
        r.Field("DontDestroyLoad", &Singleton::DontDestroyLoad)
            .Field("m_IsSingletonLogsEnabled", &Singleton::m_IsSingletonLogsEnabled);
    }

private:
    // A Ref reads as none once the object is destroyed, which also covers an engine that is gone.
    // An instance of another engine on this thread does not count either.
    static T* Registered() {
        T* live = s_Instance.Get();
        if (!live) return nullptr;
        th::Engine* current = th::Engine::Current();
        if (current && &live->GetEngine() != current) return nullptr;
        return live;
    }

    static inline th::Ref<T> s_Instance;
    bool m_IsSingletonLogsEnabled = false;
    bool m_IsDestroyed = false;
};

} // namespace VelmoraSDKSlim

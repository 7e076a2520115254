#pragma once
// A behaviour attached to a scene object. The engine calls its hooks; see docs/engine.md for the
// frame order and the lifecycle contract. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/ExecutionKey.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace th {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_Owner; }
    /// False until the component is added to an object (while a loader or a test builds it).
    bool IsAttached() const { return m_Owner != nullptr; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    /// The component's own switch; hooks other than creation and destroy run only while it is
    /// enabled and its object is active in the hierarchy.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool i_Enabled);
    bool IsActiveAndEnabled() const;
    /// True once Destroy was asked for (the object or the component); no further hooks but
    /// disable and destroy run after that.
    bool IsDestroyRequested() const { return m_DestroyRequested; }

    int ExecutionOrder() const { return m_Order; }
    std::uint64_t CreationIndex() const { return m_Seq; }
    /// Hooks of components with a lower key run first.
    ExecutionKey OrderKey() const { return {m_Order, m_Seq}; }
    bool HasAwoken() const { return m_Awoken; }
    bool HasStarted() const { return m_Started; }

    /// Called once when the component is read from a scene or template file, after its fields and
    /// before any other hook (a background scene load calls it while the scene is prepared): load
    /// the assets the creation hook will need (a clip, an image) so that it finds them ready. Must
    /// not reach other objects or the scene; failures are left for the creation hook to report.
    virtual void Preload() {}

    // Lifecycle hooks; an override calls the base version first.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*i_Paused*/) {}
    virtual void OnApplicationQuit() {}
    // Contact reports from the physics, for components on either object of a contact.
    virtual void OnTriggerEnter(Collider& /*i_Other*/) {}
    virtual void OnTriggerStay(Collider& /*i_Other*/) {}
    virtual void OnTriggerExit(Collider& /*i_Other*/) {}
    virtual void OnCollisionEnter(const Collision& /*i_Collision*/) {}
    virtual void OnCollisionExit(const Collision& /*i_Collision*/) {}

    // Routines: the first step runs at once; they end with the component or when its object is
    // deactivated.
    RoutineId StartRoutine(Routine i_Routine);
    void StopRoutine(RoutineId i_Id);
    void StopAllRoutines();

    // Scheduled calls on the game clock. A name lets a caller cancel or query by name.
    ScheduleId Invoke(std::function<void()> i_Fn, float i_Delay, std::string i_Name = {});
    ScheduleId InvokeRepeating(std::function<void()> i_Fn, float i_FirstDelay, float i_Interval,
                               std::string i_Name = {});
    void CancelInvoke(ScheduleId i_Id);
    void CancelInvoke(const std::string& i_Name);
    void CancelInvoke();
    bool IsInvoking() const;
    bool IsInvoking(const std::string& i_Name) const;

    template <class T> T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* m_Owner = nullptr;
    int m_Order = 0;
    std::uint64_t m_Seq = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableHookDone = false; // OnEnable ran and OnDisable has not yet
    bool m_DestroyRequested = false;
    bool m_InBatch = false;
};

} // namespace th

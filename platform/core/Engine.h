#pragma once
// The engine: owns the scenes, the clocks, the routines and the subsystems, and runs one frame per
// Step(). The frame order and the lifecycle contract are written down in docs/engine.md and live
// in Step() and the walks below. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RenderPoses.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace th {

class FrameProfiler;

/// Fills a fresh scene with its objects. Throws to refuse the load; the loaded scenes then stay.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

/// How much of a background scene load one frame may do. At least one object is built per frame.
struct SceneLoadBudget {
    /// Wall-clock milliseconds per frame; 0 or less: no time limit.
    float MillisecondsPerFrame = 4;
    /// Objects per frame; 0 or less: no count limit.
    int ObjectsPerFrame = 0;
};

/// A scene built a slice at a time, as objects outside every scene (no hook runs), then put into
/// its scene in one step. What a background load drives frame by frame; a synchronous load runs
/// it to the end at once. Main thread only.
class ScenePreparation {
public:
    virtual ~ScenePreparation() = default;
    /// Builds more of the scene within the budget; true once everything is built. Throws to fail
    /// the load (nothing of it reaches a scene).
    virtual bool Advance(const SceneLoadBudget& i_Budget) = 0;
    /// Share of the scene built so far, 0 to 1 (objects built over objects in the scene).
    virtual float Progress() const = 0;
    /// Puts the built objects into the new scene; their hooks run in execution order. Called once,
    /// after Advance returned true.
    virtual void Activate(Engine& i_Engine, Scene& i_Scene) = 0;
};

/// Where a scene's objects come from: built at once, or prepared over several frames.
struct SceneSource {
    SceneBuilder Build;
    std::function<std::unique_ptr<ScenePreparation>(Engine&)> Prepare;
    explicit operator bool() const { return Build || Prepare; }
};

/// Progress of a scene load asked for with LoadSceneAsync. Written by the engine at the end of
/// each frame.
struct SceneLoadOperation {
    std::string Name;
    /// 0.9 x the share of the scene built while it is being prepared; 0.9 once it is prepared and
    /// held back; 1 when done.
    float Progress = 0;
    bool AllowSceneActivation = true; // false holds the prepared scene back
    bool IsDone = false;
    std::string Error; // set when the load failed
};

class Engine {
public:
    /// How deep creation hooks may nest: a hook that makes an object whose hook makes another,
    /// and so on (a template that instantiates itself). Past it, the hook that asks gets an error.
    static constexpr int k_MaxCreationNesting = 64;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread's game; nullptr when none exists. The one accessor that the kit's
    /// singletons and the asset lookup use.
    static Engine* Current();
    /// As Current, but throws when there is none.
    static Engine& Get();

    // Clocks.
    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    /// Where the physics' bodies are drawn between its steps (the physics records, the renderer
    /// reads).
    RenderPoses& Poses() { return m_Poses; }
    const RenderPoses& Poses() const { return m_Poses; }

    /// Runs exactly one frame of i_FrameSeconds real time (see docs/engine.md).
    void Step(float i_FrameSeconds);
    /// True while Step is running.
    bool InFrame() const { return m_InFrame; }
    /// Drops what the accumulator holds towards the next physics step, so that the next one comes a
    /// whole FixedDeltaTime of game time from now. Called when something is built that should play
    /// the same whatever frame it was built in (a level): its objects then get their physics steps
    /// in the same frames after it, every time.
    void RestartFixedSteps() { m_Accumulator = 0; }

    // Objects.
    /// New active object at the root of the active scene, or under i_Parent.
    GameObject* CreateObject(std::string i_Name, GameObject* i_Parent = nullptr);
    /// New object that belongs to no scene and is never awoken: a template's tree.
    std::unique_ptr<GameObject> CreateDetachedObject(std::string i_Name);
    /// Puts a detached tree into the active scene (or under i_Parent) and runs its hooks.
    GameObject* Adopt(std::unique_ptr<GameObject> i_Root, GameObject* i_Parent = nullptr);
    /// Destroy at the end of the frame; no hooks but disable and destroy run on it after this call.
    void Destroy(GameObject* i_Object);
    void Destroy(Component* i_Component);
    /// Destroy now: hooks run now and Refs read none now; memory goes when the frame ends.
    void DestroyImmediate(GameObject* i_Object);
    void DestroyImmediate(Component* i_Component);
    /// Makes a root object survive scene loads.
    void MarkPersistent(GameObject* i_Object);
    bool IsPersistent(const GameObject* i_Object) const;

    /// Defers the creation and enable hooks of everything created inside the batch until it
    /// ends, then runs them in execution order, ties in creation order (scene loads, templates).
    class CreationBatch {
    public:
        explicit CreationBatch(Engine& i_E) : m_E(i_E) { ++m_E.m_BatchDepth; }
        ~CreationBatch() noexcept(false) { m_E.EndBatch(); }
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Engine& m_E;
    };
    /// Drops the batch's pending components without hooks (a failed load).
    void DiscardBatch();

    // Scenes.
    void RegisterScene(const std::string& i_Name, SceneBuilder i_Builder);
    /// Resolves scenes not registered by name (the asset loader reads scene files this way).
    void SetSceneResolver(std::function<SceneSource(const std::string&)> i_Resolver);
    bool HasScene(const std::string& i_Name) const;
    /// Replaces every loaded scene but the persistent objects. Outside a frame it happens at once;
    /// inside one it happens at the end of the frame. Throws (outside a frame) when the scene is
    /// unknown or its builder fails; the loaded scenes are then kept.
    void LoadScene(const std::string& i_Name);
    /// Loads a scene in the background: a prepared source is built a slice per frame (see
    /// BackgroundLoadBudget) while the loaded scenes keep running; once built, it replaces them at
    /// the end of the frame in which AllowSceneActivation is true. An unknown scene or a failed
    /// build ends the operation with Error set and leaves the loaded scenes as they were.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& i_Name);
    SceneLoadBudget& BackgroundLoadBudget() { return m_LoadBudget; }
    Scene& ActiveScene();
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return m_Scenes; }
    Scene& PersistentScene() { return *m_Persistent; }
    /// Raised after a scene load, once its objects' creation and enable hooks have run.
    Event<Scene&> SceneLoaded;
    /// Raised when a load asked for during a frame or in the background fails (Error is set).
    Event<const SceneLoadOperation&> SceneLoadFailed;

    // Lookup over the loaded scenes and the persistent objects, in load order, depth first.
    template <class T> T* FindObjectOfType(bool i_IncludeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (found || (!i_IncludeInactive && !o.ActiveInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool i_IncludeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& o) {
            if (!i_IncludeInactive && !o.ActiveInHierarchy()) return;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    GameObject* FindWithTag(const std::string& i_Tag) const;
    GameObject* FindObject(const std::string& i_Name) const;
    void ForEachObject(const std::function<void(GameObject&)>& i_Fn) const;

    // Application events (the window's minimise/restore and close reach these).
    void SendApplicationPause(bool i_Paused);
    void SendApplicationQuit();
    /// Asks the app's loop to stop after this frame.
    void RequestQuit() { m_QuitRequested = true; }
    bool QuitRequested() const { return m_QuitRequested; }

    // Subsystems and services, one per type.
    template <class T> T* FindSystem() const {
        auto it = m_SystemIndex.find(std::type_index(typeid(T)));
        return it == m_SystemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T, class... A> T& AddSystem(A&&... i_Args) {
        if (FindSystem<T>()) throw std::logic_error("engine system added twice");
        auto s = std::make_unique<T>(std::forward<A>(i_Args)...);
        T& ref = *s;
        m_SystemIndex[std::type_index(typeid(T))] = &ref;
        m_Systems.push_back(std::move(s));
        return ref;
    }
    /// Every system, in the order added.
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return m_Systems; }
    template <class T> T& GetOrAddSystem() {
        if (T* s = FindSystem<T>()) return *s;
        return AddSystem<T>();
    }
    /// Registers a system under an interface type it implements (e.g. a store under its interface).
    template <class Interface, class T> void AliasSystem(T& i_System) {
        m_SystemIndex[std::type_index(typeid(Interface))] = static_cast<Interface*>(&i_System);
    }

    // Routines and scheduled calls (through Component's methods).
    RoutineId StartRoutine(Component& i_Owner, Routine i_Routine);
    void StopRoutine(RoutineId i_Id);
    void StopRoutines(const Component& i_Owner);
    std::size_t RoutineCount() const;
    ScheduleId Schedule(Component& i_Owner, std::function<void()> i_Fn, float i_Delay, float i_Interval,
                        std::string i_Name);
    void CancelSchedule(ScheduleId i_Id);
    void CancelSchedules(const Component& i_Owner, const std::string* i_Name);
    bool HasSchedule(const Component& i_Owner, const std::string* i_Name) const;

    /// While set, every hook call and system phase adds its wall time to i_Profiler (not owned;
    /// nullptr detaches it).
    void SetProfiler(FrameProfiler* i_Profiler) { m_Profiler = i_Profiler; }

    /// Number of components taking per-frame hooks now (enabled, started, active).
    std::size_t ActiveComponentCount() const;

private:
    friend class Component;
    friend class GameObject;

    // Sorted by (execution order, creation index); holes left by removals are closed after a walk
    // (or when many), and additions during a walk wait until it ends.
    class DispatchList {
    public:
        void Add(Component* i_C);
        void Remove(Component* i_C);
        template <class F> void Walk(F&& i_Fn) {
            ++m_Walking;
            // Index loop: entries removed during the walk turn null, additions wait in m_Pending.
            for (std::size_t i = 0; i < m_Comps.size(); ++i)
                if (Component* c = m_Comps[i]) i_Fn(c);
            if (--m_Walking == 0) Settle();
        }
        std::size_t Size() const { return m_Comps.size() - m_Holes + m_Pending.size(); }

    private:
        struct Entry {
            ExecutionKey Key;
            Component* C;
        };
        void Settle();
        // Keys and pointers apart, so the walk reads a dense array of pointers.
        std::vector<ExecutionKey> m_Keys;
        std::vector<Component*> m_Comps;
        std::vector<Entry> m_Pending;
        std::size_t m_Holes = 0;
        int m_Walking = 0;
    };

    struct RoutineEntry;
    struct ScheduleEntry;

    void OnComponentAttached(Component& i_C);
    void RunCreation(Component& i_C);
    void RunEnable(Component& i_C);
    void RunDisable(Component& i_C);
    void ActivationChanged(std::vector<GameObject*>& i_Changed, bool i_NowActive);
    void EndBatch();
    void RunPendingStarts();
    void RunRoutines();
    void RunSchedules();
    bool ResumeRoutine(RoutineEntry& i_R);
    void ArmWait(RoutineEntry& i_R);
    void RequestDestroy(GameObject& i_O);
    void DestroyObjectNow(GameObject& i_O);
    void DestroyComponentNow(Component& i_C);
    void RetireObject(std::unique_ptr<GameObject> i_O);
    void ProcessEndOfFrame();
    struct PendingLoad;
    void AdvanceLoads();
    void ApplySceneLoad(const std::string& i_Name, std::unique_ptr<ScenePreparation> i_Prepared = nullptr);
    SceneSource ResolveScene(const std::string& i_Name) const;
    void UnloadAllScenes();
    template <class Call> void WalkHook(const char* i_Name, Call i_Call);
    /// i_Fn, its time added under (i_Phase, i_Type) while a profiler is attached.
    template <class F> void Profiled(const char* i_Phase, const std::type_info& i_Type, F&& i_Fn);
    template <class Call> void WalkSystems(const char* i_Phase, Call i_Call);
    std::vector<Component*> AllLiveComponentsInOrder() const;

    Time m_Time;
    RenderPoses m_Poses;
    double m_Accumulator = 0;
    bool m_InFrame = false;
    bool m_QuitRequested = false;
    int m_BatchDepth = 0;
    int m_CreationDepth = 0; // creation hooks running, one inside another
    std::vector<Component*> m_BatchComponents;
    std::uint64_t m_NextSeq = 1;
    int m_NextSceneHandle = 1;

    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::unique_ptr<Scene> m_Persistent;
    std::unordered_map<std::string, SceneBuilder> m_SceneBuilders;
    std::function<SceneSource(const std::string&)> m_SceneResolver;
    std::vector<std::unique_ptr<PendingLoad>> m_PendingLoads;
    SceneLoadBudget m_LoadBudget;

    DispatchList m_Active;
    std::vector<Ref<Component>> m_PendingStart;
    std::vector<Ref<GameObject>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    std::vector<std::unique_ptr<GameObject>> m_Graveyard;
    std::vector<std::unique_ptr<Component>> m_ComponentGraveyard;

    std::vector<std::unique_ptr<RoutineEntry>> m_Routines;
    std::vector<std::unique_ptr<ScheduleEntry>> m_Schedules;
    std::uint64_t m_NextRoutineId = 1;
    std::uint64_t m_NextScheduleId = 1;

    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::unordered_map<std::type_index, void*> m_SystemIndex;
    Engine* m_PreviousCurrent = nullptr;
    FrameProfiler* m_Profiler = nullptr;
};

} // namespace th

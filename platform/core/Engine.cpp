/*
 * Drives scenes, objects and components through the frame. Step advances the clocks, runs starts,
 * fixed steps, updates, routines, scheduled calls and rendering, and lastly carries out the
 * destroys and scene loads asked for meanwhile. A component goes from creation through enabling to
 * a start queue, and after its start sits in the sorted active list that the per-frame hooks walk.
 * Because hooks may create, disable or destroy objects, lifecycle passes work on snapshots of
 * references that turn null on death, and dead objects keep their memory in a graveyard for a
 * while.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/ErrorReport.h"
#include "platform/core/FrameProfiler.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace th {

namespace {
// Engines nest per thread: the constructor remembers the one that was current and the destructor
// puts it back.
thread_local Engine* t_Current = nullptr;

bool RunsBefore(const Component* i_A, const Component* i_B) { return i_A->OrderKey() < i_B->OrderKey(); }

template <class F> void Guarded(const Component& i_C, const char* i_Hook, F&& i_Fn) {
    HookGuard::Run(i_Hook, &i_C, std::forward<F>(i_Fn));
}
} // namespace

// Owner is only compared, never followed, so it may outlive the component; OwnerRef tells whether
// the owner still lives. An entry leaves the list only when it is Stopped and not Running, so a
// routine cannot be freed under its own step.
struct Engine::RoutineEntry {
    RoutineId Id = 0;
    const Component* Owner = nullptr;
    Ref<Component> OwnerRef;
    Routine Body;
    bool Stopped = false;
    bool Running = false;
};

struct Engine::PendingLoad {
    std::shared_ptr<SceneLoadOperation> Op;
    bool Background = false; // false: a LoadScene asked for during a frame, done whole at its end
    bool Started = false;
    bool Prepared = false;
    std::unique_ptr<ScenePreparation> Preparation; // none for a source that builds at once
};

// Due is in game time, so a time scale of 0 holds the calls back. Owner serves only for comparing,
// as in RoutineEntry.
struct Engine::ScheduleEntry {
    ScheduleId Id = 0;
    const Component* Owner = nullptr;
    Ref<Component> OwnerRef;
    std::function<void()> Fn;
    double Due = 0;
    float Interval = -1; // negative: once
    std::string Name;
    bool Cancelled = false;
};

// ---------------------------------------------------------------------------------------------
// Dispatch list

void Engine::DispatchList::Add(Component* i_C) {
    const ExecutionKey key = i_C->OrderKey();
    // Inserting would shift the slots under the walk, so additions made during one wait in
    // m_Pending until Settle merges them.
    if (m_Walking) {
        m_Pending.push_back({key, i_C});
        return;
    }
    // Holes are squeezed out only when there are more than 64 and they fill over half the list.
    // With 100 slots, 65 holes trigger it (130 > 100) and 35 slots remain; 64 holes never do.
    if (m_Holes > 64 && m_Holes * 2 > m_Comps.size()) Settle();
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key) - m_Keys.begin();
    m_Keys.insert(m_Keys.begin() + at, key);
    m_Comps.insert(m_Comps.begin() + at, i_C);
}

// Empties the slot but leaves its key, so the keys stay sorted for the binary search and no index
// moves during a walk. The scan goes over equal keys because a component removed and added again
// finds its old hole, with the same key, beside its new slot.
void Engine::DispatchList::Remove(Component* i_C) {
    const ExecutionKey key = i_C->OrderKey();
    for (auto i = std::lower_bound(m_Keys.begin(), m_Keys.end(), key) - m_Keys.begin();
         i < static_cast<std::ptrdiff_t>(m_Keys.size()) && m_Keys[i] == key; ++i) {
        if (m_Comps[i] == i_C) {
            m_Comps[i] = nullptr;
            ++m_Holes;
            if (!m_Walking && m_Holes > 64 && m_Holes * 2 > m_Comps.size()) Settle();
            return;
        }
    }
    // Not in the list proper: it may have been added during the current walk and still be waiting.
    auto p = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const Entry& e) { return e.C == i_C; });
    if (p != m_Pending.end()) m_Pending.erase(p);
}

void Engine::DispatchList::Settle() {
    std::vector<Entry> all;
    if (!m_Holes && m_Pending.empty()) return;
    all.reserve(m_Comps.size() - m_Holes + m_Pending.size());
    for (std::size_t i = 0; i < m_Comps.size(); ++i)
        if (m_Comps[i]) all.push_back({m_Keys[i], m_Comps[i]});
    const auto mid = all.size();
    // Only the additions need sorting, since the kept entries are in order already; the merge then
    // joins two sorted runs. On equal keys the entries already in the list stay ahead.
    std::sort(m_Pending.begin(), m_Pending.end(),
              [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
    all.insert(all.end(), m_Pending.begin(), m_Pending.end());
    std::inplace_merge(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(mid), all.end(),
                       [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
    m_Pending.clear();
    m_Holes = 0;
    m_Keys.resize(all.size());
    m_Comps.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        m_Keys[i] = all[i].Key;
        m_Comps[i] = all[i].C;
    }
}

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine() : m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {
    m_PreviousCurrent = t_Current;
    t_Current = this;
}

Engine::~Engine() {
    // Systems hear of the shutdown first, while the scenes and the other systems still exist.
    for (auto& system : m_Systems) system->OnEngineShutdown();
    m_PendingLoads.clear(); // half-built scenes are in no scene and ran no hook
    // Scenes go first so that their components can still reach the systems while they are destroyed.
    for (auto& s : m_Scenes)
        while (!s->m_Roots.empty()) DestroyObjectNow(*s->m_Roots.back());
    while (!m_Persistent->m_Roots.empty()) DestroyObjectNow(*m_Persistent->m_Roots.back());
    // The objects destroyed above are only parked in the graveyards; their memory goes here,
    // before the systems are released, newest first.
    m_Graveyard.clear();
    m_ComponentGraveyard.clear();
    m_Routines.clear();
    m_Schedules.clear();
    m_Scenes.clear();
    while (!m_Systems.empty()) m_Systems.pop_back();
    if (t_Current == this) t_Current = m_PreviousCurrent;
}

Engine* Engine::Current() { return t_Current; }

Engine& Engine::Get() {
    if (!t_Current) throw std::logic_error("no engine exists on this thread");
    return *t_Current;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Step(float i_FrameSeconds) {
    // A nested Step would advance the clocks and run hooks in the middle of the outer frame's
    // walks.
    if (m_InFrame) throw std::logic_error("Engine::Step called from inside a frame");
    m_InFrame = true;
    Time& t = m_Time;
    t.UnscaledDeltaTime = i_FrameSeconds < 0 ? 0 : i_FrameSeconds;
    t.RealTime += t.UnscaledDeltaTime;
    // The cap applies before the scale. With a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // advances RealTime by 0.5 but GameTime by 0.2. A negative scale counts as 0.
    t.DeltaTime = std::min(t.UnscaledDeltaTime, t.MaximumDeltaTime) * std::max(0.f, t.TimeScale);
    t.GameTime += t.DeltaTime;
    ++t.FrameCount;

    WalkSystems("OnFrameBegin", [&](EngineSystem& s) { s.OnFrameBegin(t.UnscaledDeltaTime); });
    // Components enabled since the last frame get their Start before the first fixed step, and
    // join the active list in time for it.
    RunPendingStarts();

    m_Accumulator += t.DeltaTime;
    int steps = 0;
    const double fixed = t.FixedDeltaTime;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the
    // next frame. The 1e-9 keeps rounding from delaying a step that is due; a fixed step of 0 or
    // less runs none instead of looping forever.
    while (fixed > 0 && m_Accumulator + 1e-9 >= fixed && steps < t.MaxFixedStepsPerFrame) {
        m_Accumulator -= fixed;
        t.FixedTime += fixed;
        t.InFixedStep = true;
        WalkHook("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        WalkSystems("OnFixedUpdate", [&](EngineSystem& s) { s.OnFixedUpdate(t.FixedDeltaTime); });
        WalkSystems("OnPhysicsStep", [&](EngineSystem& s) { s.OnPhysicsStep(t.FixedDeltaTime); });
        t.InFixedStep = false;
        ++steps;
        // Components made during this step start before the next one, so they do not miss its
        // FixedUpdate.
        RunPendingStarts();
    }
    // With a step of 0.02, a limit of 5 and 0.15 accumulated, 0.05 is left after five steps and is
    // discarded, so one slow frame does not burden those that follow. A remainder of at most one
    // step is kept.
    if (steps == t.MaxFixedStepsPerFrame && m_Accumulator > fixed) m_Accumulator = 0; // drop the backlog
    // How far the frame lies between two fixed steps: 0.01 left of a 0.02 step gives 0.5. The
    // clamp takes care of the slightly negative rest that the tolerance above can leave.
    m_Poses.SetFraction(fixed > 0 ? static_cast<float>(std::clamp(m_Accumulator / fixed, 0.0, 1.0)) : 0.f);

    RunPendingStarts();
    // Routines and scheduled calls come after every Update and before LateUpdate, so LateUpdate
    // sees the results of all three.
    WalkHook("Update", [](Component* c) { c->Update(); });
    RunRoutines(); // profiled per owner
    RunSchedules();
    WalkSystems("OnUpdate", [&](EngineSystem& s) { s.OnUpdate(t.DeltaTime, t.UnscaledDeltaTime); });
    WalkHook("LateUpdate", [](Component* c) { c->LateUpdate(); });
    WalkSystems("OnLateUpdate", [&](EngineSystem& s) { s.OnLateUpdate(t.DeltaTime, t.UnscaledDeltaTime); });
    WalkSystems("OnRender", [](EngineSystem& s) { s.OnRender(); });

    Profiled("end of frame", typeid(Engine), [&] { ProcessEndOfFrame(); });
    // Cleared only after the end-of-frame work: a LoadScene from a destroy hook is queued, while
    // one from OnFrameEnd is applied at once.
    m_InFrame = false;
    WalkSystems("OnFrameEnd", [](EngineSystem& s) { s.OnFrameEnd(); });
}

// Destroyed and disabled components leave the list when that happens, so the walk only calls.
// The profiler is asked once per walk rather than through Profiled(): without one, the hottest
// loop does nothing per component beyond the call.
template <class Call> void Engine::WalkHook(const char* i_Name, Call i_Call) {
    if (m_Profiler) {
        m_Active.Walk([&](Component* c) {
            // Through a reference to a polymorphic object typeid yields the concrete class, so the
            // time is booked per component type and not under Component.
            const Component& comp = *c;
            m_Profiler->Time(i_Name, typeid(comp), [&] { Guarded(*c, i_Name, [&] { i_Call(c); }); });
        });
        return;
    }
    m_Active.Walk([&](Component* c) { Guarded(*c, i_Name, [&] { i_Call(c); }); });
}

template <class F> void Engine::Profiled(const char* i_Phase, const std::type_info& i_Type, F&& i_Fn) {
    if (m_Profiler)
        m_Profiler->Time(i_Phase, i_Type, i_Fn);
    else
        i_Fn();
}

// By index: a hook may add a system.
template <class Call> void Engine::WalkSystems(const char* i_Phase, Call i_Call) {
    // The size is read again on each pass, so a system added by a hook still takes part in the
    // current phase.
    for (std::size_t i = 0; i < m_Systems.size(); ++i) {
        EngineSystem& s = *m_Systems[i];
        Profiled(i_Phase, typeid(s), [&] { HookGuard::Run(i_Phase, typeid(s), [&] { i_Call(s); }); });
    }
}

std::size_t Engine::ActiveComponentCount() const { return m_Active.Size(); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::OnComponentAttached(Component& i_C) {
    // Objects outside the world (template trees) get their hooks when they are adopted.
    if (!i_C.m_Owner->ActiveInHierarchy() && !i_C.m_Owner->GetScene()) return;
    // Inside a batch the hooks wait for EndBatch, which runs them in execution order once the
    // whole tree or scene is built. The flag keeps ActivationChanged and Adopt from handling the
    // component as well.
    if (m_BatchDepth > 0) {
        i_C.m_InBatch = true;
        m_BatchComponents.push_back(&i_C);
        return;
    }
    if (!i_C.m_Owner->ActiveInHierarchy() || i_C.m_DestroyRequested) return;
    RunCreation(i_C);
    // Asked again after creation because Awake may have disabled the component or deactivated its
    // object.
    if (i_C.m_Enabled && i_C.m_Owner->ActiveInHierarchy()) RunEnable(i_C);
}

void Engine::RunCreation(Component& i_C) {
    if (i_C.m_Awoken || i_C.m_DestroyRequested || !i_C.IsAlive()) return;
    // A creation hook that makes an object whose creation hook makes another, without end: the
    // innermost hook that asks for one more gets the error (and reports it), the stack unwinds.
    if (m_CreationDepth >= k_MaxCreationNesting)
        throw std::runtime_error("creation hooks make objects whose creation hooks make objects more than " +
                                 std::to_string(k_MaxCreationNesting) + " deep; '" +
                                 i_C.GetGameObject().Path() + "' is not created");
    // Set before the call, so an Awake that switches its own object off and on does not run a
    // second time.
    i_C.m_Awoken = true;
    ++m_CreationDepth;
    Guarded(i_C, "Awake", [&] { i_C.Awake(); });
    --m_CreationDepth;
}

// A component already started returns straight to the active list; a new one queues for
// RunPendingStarts, which adds it after Start. Flag and list are updated before the hook, so an
// OnEnable that disables its own component is undone properly by RunDisable.
void Engine::RunEnable(Component& i_C) {
    if (i_C.m_EnableHookDone || !i_C.m_Awoken || i_C.m_DestroyRequested || !i_C.IsAlive()) return;
    i_C.m_EnableHookDone = true;
    if (i_C.m_Started)
        m_Active.Add(&i_C);
    else
        m_PendingStart.emplace_back(&i_C);
    Guarded(i_C, "OnEnable", [&] { i_C.OnEnable(); });
}

// Runs OnDisable only to match an earlier OnEnable, so repeated calls do nothing. A component not
// yet started may stay in m_PendingStart; RunPendingStarts skips it there because m_EnableHookDone
// is false.
void Engine::RunDisable(Component& i_C) {
    if (!i_C.m_EnableHookDone) return;
    i_C.m_EnableHookDone = false;
    if (i_C.m_Started) m_Active.Remove(&i_C);
    Guarded(i_C, "OnDisable", [&] { i_C.OnDisable(); });
}

void Engine::ActivationChanged(std::vector<GameObject*>& i_Changed, bool i_NowActive) {
    // The hooks below may destroy objects of this list, and then their references come back null.
    std::vector<Ref<GameObject>> objects(i_Changed.begin(), i_Changed.end());
    for (auto& ref : objects) {
        GameObject* o = ref.Get();
        // An earlier hook may have switched this object back; its present state wins over the
        // change being reported.
        if (!o || o->ActiveInHierarchy() != i_NowActive) continue;
        std::vector<Ref<Component>> comps;
        comps.reserve(o->m_Components.size());
        for (auto& c : o->m_Components) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.Get();
            // Components of an open batch get their hooks from EndBatch, and dying ones are past
            // theirs except for disable and destroy.
            if (!c || c->m_InBatch || c->m_DestroyRequested) continue;
            if (i_NowActive) {
                if (!o->ActiveInHierarchy()) break;
                RunCreation(*c);
                if (c->m_Enabled && o->ActiveInHierarchy()) RunEnable(*c);
            } else {
                // Deactivation ends routines for good, but scheduled calls are left alone: they go
                // on while the object is inactive.
                StopRoutines(*c);
                RunDisable(*c);
            }
        }
    }
}

// Only the end of the outermost batch runs hooks. Creation and enabling go together for each
// component: with A ordered before B the sequence is A.Awake, A.OnEnable, B.Awake, B.OnEnable.
void Engine::EndBatch() {
    if (--m_BatchDepth > 0) return;
    // The list is taken over first, so objects made by the hooks below are handled at once or
    // start a batch of their own.
    std::vector<Component*> list = std::move(m_BatchComponents);
    m_BatchComponents.clear();
    for (Component* c : list) c->m_InBatch = false;
    if (std::uncaught_exceptions() > 0) return; // a failed load: nothing of it runs
    std::stable_sort(list.begin(), list.end(), RunsBefore);
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        // Components on inactive objects are passed over here; ActivationChanged creates them when
        // their object first becomes active.
        if (!c || c->m_DestroyRequested || !c->m_Owner->ActiveInHierarchy()) continue;
        RunCreation(*c);
        if (c->m_Enabled && c->m_Owner->ActiveInHierarchy()) RunEnable(*c);
    }
}

// Must run before the half-built objects are freed, because the batch holds plain pointers to
// their components.
void Engine::DiscardBatch() {
    for (Component* c : m_BatchComponents) c->m_InBatch = false;
    m_BatchComponents.clear();
}

void Engine::RunPendingStarts() {
    // A Start may create or enable further components, so this repeats until the queue stays
    // empty. They start in the same call, but in a later round, even if their key is lower.
    while (!m_PendingStart.empty()) {
        std::vector<Ref<Component>> list = std::move(m_PendingStart);
        m_PendingStart.clear();
        std::stable_sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const Component* x = a.Get();
            const Component* y = b.Get();
            // References whose component has died sort to the end, which keeps the ordering
            // consistent for the sort.
            if (!x || !y) return x != nullptr && y == nullptr;
            return RunsBefore(x, y);
        });
        for (auto& r : list) {
            Component* c = r.Get();
            // A component disabled and enabled again before its start is queued twice; m_Started
            // lets only the first entry through.
            if (!c || c->m_Started || !c->m_EnableHookDone || c->m_DestroyRequested) continue;
            c->m_Started = true;
            Guarded(*c, "Start", [&] { c->Start(); });
            // Start may have disabled or destroyed its own component, which must then not receive
            // per-frame hooks.
            if (c->m_EnableHookDone && !c->m_DestroyRequested && c->IsAlive()) m_Active.Add(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string i_Name, GameObject* i_Parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(i_Name));
    GameObject* raw = o.get();
    // The parent or the scene owns the object; the caller gets a plain pointer. A child takes over
    // its parent's active state and any pending destroy, so a child added to a dying object is
    // passed over by ForEachObject. Only roots are given a scene here.
    if (i_Parent) {
        raw->m_Parent = i_Parent;
        raw->m_ActiveInHierarchy = i_Parent->m_ActiveInHierarchy;
        raw->m_DestroyRequested = i_Parent->m_DestroyRequested;
        i_Parent->m_Children.push_back(std::move(o));
    } else {
        Scene& s = ActiveScene();
        raw->m_Scene = &s;
        s.m_Roots.push_back(std::move(o));
    }
    return raw;
}

// The caller owns the result. Being inactive and in no scene, it makes OnComponentAttached return
// early, so its components get no hooks until Adopt places it.
std::unique_ptr<GameObject> Engine::CreateDetachedObject(std::string i_Name) {
    auto o = std::make_unique<GameObject>(*this, std::move(i_Name));
    o->m_ActiveInHierarchy = false;
    return o;
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> i_Root, GameObject* i_Parent) {
    GameObject* raw = i_Root.get();
    {
        CreationBatch batch(*this);
        if (i_Parent) {
            raw->m_Parent = i_Parent;
            i_Parent->m_Children.push_back(std::move(i_Root));
        } else {
            Scene& s = ActiveScene();
            raw->m_Scene = &s;
            s.m_Roots.push_back(std::move(i_Root));
        }
        std::vector<GameObject*> changed;
        // The list of changed objects goes unused: the batch takes over the hooks that
        // ActivationChanged would otherwise run.
        raw->RefreshActiveInHierarchy(changed);
        raw->GetTransform().MarkDirty();
        // Everything of the tree joins the batch, so its hooks run in execution order.
        raw->VisitSubtree([&](GameObject& o) {
            for (auto& c : o.m_Components) {
                // Leaves out components already created or already listed, so none enters the
                // batch twice.
                if (c->m_Awoken || c->m_InBatch) continue;
                c->m_InBatch = true;
                m_BatchComponents.push_back(c.get());
            }
        });
    }
    return raw;
}

// Takes the whole subtree out of play at once: no per-frame hooks, routines or scheduled calls
// from here on. m_EnableHookDone stays set, so that DestroyObjectNow still runs OnDisable before
// OnDestroy.
void Engine::RequestDestroy(GameObject& i_O) {
    i_O.VisitSubtree([&](GameObject& o) {
        o.m_DestroyRequested = true;
        for (auto& c : o.m_Components) {
            c->m_DestroyRequested = true;
            if (c->m_Started && c->m_EnableHookDone) m_Active.Remove(c.get());
            StopRoutines(*c);
            CancelSchedules(*c, nullptr);
        }
    });
}

void Engine::Destroy(GameObject* i_Object) {
    // The mark covers the subtree, so asking again for the object, or for a child of it, does
    // nothing. A child asked for before its parent sits in the queue beside it, which is harmless:
    // once either is destroyed, references into it turn null.
    if (!i_Object || !i_Object->IsAlive() || i_Object->m_DestroyRequested) return;
    RequestDestroy(*i_Object);
    m_DestroyObjects.emplace_back(i_Object);
}

void Engine::Destroy(Component* i_C) {
    if (!i_C || !i_C->IsAlive() || i_C->m_DestroyRequested) return;
    i_C->m_DestroyRequested = true;
    if (i_C->m_Started && i_C->m_EnableHookDone) m_Active.Remove(i_C);
    StopRoutines(*i_C);
    CancelSchedules(*i_C, nullptr);
    m_DestroyComponents.emplace_back(i_C);
}

// Also accepts an object already queued by Destroy: it goes now, and its queue entry then yields
// null at the end of the frame.
void Engine::DestroyImmediate(GameObject* i_Object) {
    if (i_Object && i_Object->IsAlive()) DestroyObjectNow(*i_Object);
}

void Engine::DestroyImmediate(Component* i_C) {
    if (i_C && i_C->IsAlive()) DestroyComponentNow(*i_C);
}

void Engine::DestroyObjectNow(GameObject& i_O) {
    if (i_O.m_Destroying) return; // asked again from one of its own destroy hooks
    Ref<GameObject> keep(&i_O);
    RequestDestroy(i_O);
    // Snapshots: hooks may destroy parts of the tree themselves; memory stays until the graveyard goes.
    std::vector<GameObject*> order;
    i_O.VisitSubtree([&](GameObject& o) {
        o.m_Destroying = true;
        order.push_back(&o);
    });
    // For a parent with components A and B and a child with C, OnDisable runs on A, B, C and
    // OnDestroy on C, B, A. Components that never awoke get no OnDestroy.
    std::vector<Ref<Component>> comps;
    for (GameObject* o : order)
        for (auto& c : o->m_Components) comps.emplace_back(c.get());
    // Disable hooks parent first, then destroy hooks children first.
    for (auto& r : comps)
        if (Component* c = r.Get()) RunDisable(*c);
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (Component* c = it->Get(); c && c->m_Awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    // A destroy hook may have destroyed an ancestor, and this object with it; it is then already
    // dead and retired.
    if (!keep) return;
    for (GameObject* o : order) {
        if (!o->IsAlive()) continue;
        // Marking dead turns references to the object null while its memory stays, so hooks still
        // on the stack can return into it.
        for (auto& c : o->m_Components) c->MarkDead();
        o->MarkDead();
    }
    RetireObject(i_O.DetachFromOwner());
}

void Engine::DestroyComponentNow(Component& i_C) {
    i_C.m_DestroyRequested = true;
    StopRoutines(i_C);
    CancelSchedules(i_C, nullptr);
    RunDisable(i_C);
    if (i_C.m_Awoken) Guarded(i_C, "OnDestroy", [&] { i_C.OnDestroy(); });
    // OnDestroy may have destroyed the component, or its whole object, itself.
    if (!i_C.IsAlive()) return;
    i_C.MarkDead();
    auto& comps = i_C.m_Owner->m_Components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &i_C; });
    if (it != comps.end()) {
        // Kept until the end of the frame, since a component can ask for its own immediate
        // destruction from inside a hook.
        m_ComponentGraveyard.push_back(std::move(*it));
        comps.erase(it);
    }
}

void Engine::RetireObject(std::unique_ptr<GameObject> i_O) {
    if (i_O) m_Graveyard.push_back(std::move(i_O));
}

void Engine::MarkPersistent(GameObject* i_Object) {
    if (!i_Object || !i_Object->IsAlive()) return;
    if (i_Object->m_Parent) {
        Log::Warning("'", i_Object->Path(), "' is not a root object and cannot survive scene loads");
        return;
    }
    if (i_Object->m_Scene == m_Persistent.get()) return;
    if (!i_Object->m_Scene) {
        Log::Warning("'", i_Object->Name(), "' is in no scene and cannot survive scene loads");
        return;
    }
    // Moves ownership from the loaded scene's roots to the persistent scene's. No hook runs, and
    // the children come along with their root.
    std::unique_ptr<GameObject> self = i_Object->DetachFromOwner();
    i_Object->m_Scene = m_Persistent.get();
    m_Persistent->m_Roots.push_back(std::move(self));
}

bool Engine::IsPersistent(const GameObject* i_Object) const {
    return i_Object && i_Object->GetScene() == m_Persistent.get();
}

void Engine::ProcessEndOfFrame() {
    // Destroy hooks may ask for more destroys, so both queues are drained until neither fills
    // again. Single components go before whole objects in each round.
    while (!m_DestroyComponents.empty() || !m_DestroyObjects.empty()) {
        auto comps = std::move(m_DestroyComponents);
        m_DestroyComponents.clear();
        for (auto& c : comps)
            if (Component* p = c.Get()) DestroyComponentNow(*p);
        auto objs = std::move(m_DestroyObjects);
        m_DestroyObjects.clear();
        for (auto& o : objs)
            if (GameObject* p = o.Get()) DestroyObjectNow(*p);
    }
    // Loads come after the destroys, so that objects already given up are gone, and before the
    // graveyards are cleared, because unloading the old scenes fills them.
    AdvanceLoads();
    m_Graveyard.clear();
    m_ComponentGraveyard.clear();
    std::erase_if(m_Routines, [](auto& r) { return r->Stopped && !r->Running; });
    std::erase_if(m_Schedules, [](auto& s) { return s->Cancelled; });
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& i_Name, SceneBuilder i_Builder) {
    m_SceneBuilders[i_Name] = std::move(i_Builder);
}

void Engine::SetSceneResolver(std::function<SceneSource(const std::string&)> i_Resolver) {
    m_SceneResolver = std::move(i_Resolver);
}

SceneSource Engine::ResolveScene(const std::string& i_Name) const {
    // A builder registered in code wins over the resolver. An empty source means that the scene is
    // unknown.
    if (auto it = m_SceneBuilders.find(i_Name); it != m_SceneBuilders.end()) return {it->second, {}};
    if (m_SceneResolver)
        if (SceneSource s = m_SceneResolver(i_Name)) return s;
    return {};
}

bool Engine::HasScene(const std::string& i_Name) const { return static_cast<bool>(ResolveScene(i_Name)); }

void Engine::LoadScene(const std::string& i_Name) {
    // Replacing the scenes in mid-frame would pull objects from under the running walks, so the
    // load waits for AdvanceLoads. Outside a frame it happens here, and an unknown name throws to
    // the caller; a queued load reports through its operation and SceneLoadFailed instead.
    if (m_InFrame) {
        auto load = std::make_unique<PendingLoad>();
        load->Op = std::make_shared<SceneLoadOperation>();
        load->Op->Name = i_Name;
        m_PendingLoads.push_back(std::move(load));
        return;
    }
    ApplySceneLoad(i_Name);
}

// Queued even outside a frame, so it makes no progress until the next Step. The operation is
// shared with the caller, who can hold the finished scene back through AllowSceneActivation.
std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& i_Name) {
    auto load = std::make_unique<PendingLoad>();
    load->Op = std::make_shared<SceneLoadOperation>();
    load->Op->Name = i_Name;
    load->Background = true;
    auto op = load->Op;
    m_PendingLoads.push_back(std::move(load));
    return op;
}

// End of frame: loads asked for during the frame happen whole; background loads build one slice,
// and replace the loaded scenes once built and allowed. Loads asked for by the hooks of a scene
// activated here wait for the next frame.
void Engine::AdvanceLoads() {
    // Works on a snapshot, so loads added by hooks wait. The pointers stay good while
    // m_PendingLoads grows, since each load is a separate heap object and done ones are erased
    // only at the end.
    std::vector<PendingLoad*> loads;
    for (auto& l : m_PendingLoads) loads.push_back(l.get());
    for (PendingLoad* l : loads) {
        SceneLoadOperation& op = *l->Op;
        if (op.IsDone) continue;
        try {
            if (l->Background) {
                if (!l->Started) {
                    l->Started = true;
                    SceneSource source = ResolveScene(op.Name);
                    if (!source) throw std::runtime_error("unknown scene '" + op.Name + "'");
                    if (source.Prepare)
                        l->Preparation = source.Prepare(*this);
                    else
                        l->Prepared = true; // nothing to do ahead: it is built at activation
                }
                if (!l->Prepared) l->Prepared = l->Preparation->Advance(m_LoadBudget);
                // Preparation fills the range up to 0.9: half prepared shows 0.45. The value
                // becomes 1 only after activation, so a load held back stays at 0.9.
                op.Progress = l->Prepared ? 0.9f : 0.9f * std::clamp(l->Preparation->Progress(), 0.f, 1.f);
                // Skips the lines after the try block, so the load remains queued and is taken up
                // again next frame.
                if (!l->Prepared || !op.AllowSceneActivation) continue;
            }
            ApplySceneLoad(op.Name, std::move(l->Preparation));
            op.Progress = 1;
        } catch (const std::exception& e) {
            // The operation is complete before the event is raised, so listeners find both the
            // error and IsDone set. The other loads go on.
            op.Error = e.what();
            op.IsDone = true;
            ErrorReport::Error("scene load of '", op.Name, "' failed: ", e.what());
            SceneLoadFailed.Raise(op);
        }
        // After a success it has been moved away already; after a failure this frees the
        // half-built scene.
        l->Preparation.reset();
        op.IsDone = true;
    }
    std::erase_if(m_PendingLoads, [](auto& l) { return l->Op->IsDone; });
}

// New root objects go to the last scene of the list. ApplySceneLoad relies on this by leaving only
// the new scene there while the builder runs.
Scene& Engine::ActiveScene() {
    if (m_Scenes.empty()) m_Scenes.push_back(std::make_unique<Scene>("Untitled", m_NextSceneHandle++));
    return *m_Scenes.back();
}

void Engine::UnloadAllScenes() {
    for (auto& s : m_Scenes)
        while (!s->m_Roots.empty()) {
            GameObject* root = s->m_Roots.back().get();
            DestroyObjectNow(*root);
            // A root a destroy hook made persistent has left the list already.
            if (!s->m_Roots.empty() && s->m_Roots.back().get() == root) s->m_Roots.pop_back();
        }
    m_Scenes.clear();
}

void Engine::ApplySceneLoad(const std::string& i_Name, std::unique_ptr<ScenePreparation> i_Prepared) {
    SceneBuilder builder;
    // All three ways end in one builder call: activate what was prepared ahead, build directly, or
    // prepare and activate in one go. The first captures i_Prepared by reference, which is sound
    // because the builder is not kept beyond this function.
    if (i_Prepared) {
        builder = [&i_Prepared](Engine& e, Scene& s) { i_Prepared->Activate(e, s); };
    } else {
        SceneSource source = ResolveScene(i_Name);
        if (!source) throw std::runtime_error("unknown scene '" + i_Name + "'");
        builder = source.Build ? source.Build : [prepare = source.Prepare](Engine& e, Scene& s) {
            std::unique_ptr<ScenePreparation> p = prepare(e);
            // Loops until the preparation reports that it is done, so this path returns with the
            // whole scene.
            while (!p->Advance(SceneLoadBudget{0, 0})) {}
            p->Activate(e, s);
        };
    }
    auto staging = std::make_unique<Scene>(i_Name, m_NextSceneHandle++);
    Scene* scene = staging.get();
    {
        // The batch spans both building and unloading, so the old scenes run their destroy hooks
        // before the new scene runs its first Awake.
        CreationBatch batch(*this);
        // Built aside first: a builder that throws leaves the loaded scenes as they were.
        std::vector<std::unique_ptr<Scene>> previous = std::move(m_Scenes);
        m_Scenes.clear();
        m_Scenes.push_back(std::move(staging));
        try {
            builder(*this, *scene);
        } catch (...) {
            // Goes first: restoring the previous list frees the failed scene, to whose components
            // the batch still points.
            DiscardBatch();
            m_Scenes = std::move(previous);
            throw;
        }
        std::vector<std::unique_ptr<Scene>> built = std::move(m_Scenes);
        // The old scenes are put back while they are unloaded, so that searches and ActiveScene in
        // their destroy hooks work on them and not on the new scene.
        m_Scenes = std::move(previous);
        UnloadAllScenes();
        m_Scenes = std::move(built);
    }
    // Raised after the batch has closed, when the active components of the new scene have been
    // created and enabled; their Start comes later.
    SceneLoaded.Raise(*scene);
}

// On several matches the first visited wins: persistent objects, then the loaded scenes in list
// order. Inactive objects are not found, and the result is null when nothing matches.
GameObject* Engine::FindWithTag(const std::string& i_Tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.ActiveInHierarchy() && o.CompareTag(i_Tag)) found = &o;
    });
    return found;
}

GameObject* Engine::FindObject(const std::string& i_Name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.ActiveInHierarchy() && o.Name() == i_Name) found = &o;
    });
    return found;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& i_Fn) const {
    auto visit = [&](const Scene& s) {
        // By index, with the size read each time, because the callback may add roots; a root added
        // during the visit is visited too.
        for (std::size_t i = 0; i < s.m_Roots.size(); ++i)
            if (s.m_Roots[i]->IsAlive() && !s.m_Roots[i]->m_DestroyRequested)
                s.m_Roots[i]->VisitSubtree([&](GameObject& o) {
                    if (!o.m_DestroyRequested) i_Fn(o);
                });
    };
    visit(*m_Persistent);
    for (auto& s : m_Scenes) visit(*s);
}

// ---------------------------------------------------------------------------------------------
// Application events

std::vector<Component*> Engine::AllLiveComponentsInOrder() const {
    std::vector<Component*> out;
    ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        // Needs creation and enabling but not Start, so a component still in the start queue also
        // hears of a pause or quit.
        for (auto& c : o.m_Components)
            if (c->m_Awoken && c->m_Enabled && !c->m_DestroyRequested) out.push_back(c.get());
    });
    std::stable_sort(out.begin(), out.end(), RunsBefore);
    return out;
}

void Engine::SendApplicationPause(bool i_Paused) {
    // Collected before the first call, so a component destroyed by an earlier hook is skipped and
    // one created meanwhile is not told.
    std::vector<Ref<Component>> list;
    for (Component* c : AllLiveComponentsInOrder()) list.emplace_back(c);
    for (auto& r : list)
        if (Component* c = r.Get())
            Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(i_Paused); });
}

void Engine::SendApplicationQuit() {
    std::vector<Ref<Component>> list;
    for (Component* c : AllLiveComponentsInOrder()) list.emplace_back(c);
    for (auto& r : list)
        if (Component* c = r.Get()) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Component& i_Owner, Routine i_Routine) {
    // An id of 0 means that nothing was started.
    if (!i_Routine.Valid()) return 0;
    if (i_Owner.m_DestroyRequested || !i_Owner.IsAlive() || !i_Owner.m_Owner->ActiveInHierarchy()) {
        Log::Warning("routine not started: '", i_Owner.GetGameObject().Path(), "' is inactive or destroyed");
        return 0;
    }
    auto e = std::make_unique<RoutineEntry>();
    e->Id = m_NextRoutineId++;
    e->Owner = &i_Owner;
    e->OwnerRef = Ref<Component>(&i_Owner);
    e->Body = std::move(i_Routine);
    // The entry lives on the heap, so the reference holds even if the first step starts more
    // routines and m_Routines grows.
    RoutineEntry& ref = *e;
    m_Routines.push_back(std::move(e));
    ResumeRoutine(ref);
    // The id comes back even when the routine has already ended in its first step; stopping it
    // then has no effect.
    return ref.Id;
}

void Engine::ArmWait(RoutineEntry& i_R) {
    // Arms every newly suspended routine of the chain, from the root down to the deepest child.
    for (Routine* r = &i_R.Body; r && r->Valid(); r = r->Promise().Child.get()) {
        auto& p = r->Promise();
        // Parents waiting on a child keep the frame they were armed in; only routines that Drive
        // has resumed, and so reset to 0, are armed.
        if (p.ArmedFrame != 0) continue;
        // Since 0 stands for not armed, frame 0 is stored as -1. A one-frame wait begun before the
        // first Step is thus ready in frame 1, and one begun in frame 7 is ready in frame 8.
        p.ArmedFrame = m_Time.FrameCount == 0 ? -1 : m_Time.FrameCount;
        // The deadline counts from the moment of suspension: 2 s asked for at game time 10 are
        // over at 12.
        if (p.Wait == eWaitKind::GameSeconds) p.Deadline = m_Time.GameTime + p.Seconds;
        if (p.Wait == eWaitKind::RealSeconds) p.Deadline = m_Time.RealTime + p.Seconds;
    }
}

namespace {
bool IsReady(Routine& i_R, const Time& i_T) {
    auto& p = i_R.Promise();
    const long frame = i_T.FrameCount;
    switch (p.Wait) {
        case eWaitKind::None: return true;
        case eWaitKind::Frame: return frame > p.ArmedFrame;
        // A wait of 0 seconds still lasts until the next frame, because the frame test applies as
        // well.
        case eWaitKind::GameSeconds: return frame > p.ArmedFrame && i_T.GameTime + 1e-9 >= p.Deadline;
        case eWaitKind::RealSeconds: return frame > p.ArmedFrame && i_T.RealTime + 1e-9 >= p.Deadline;
        case eWaitKind::Until: return frame > p.ArmedFrame && (!p.Predicate || p.Predicate());
        // A parent is ready when its child is, so the deepest waiting routine decides for the
        // chain.
        case eWaitKind::Child: return p.Child && IsReady(*p.Child, i_T);
    }
    return true;
}

// Runs the routine until it waits on something or ends; children run inside their parent.
void Drive(Routine& i_R) {
    for (;;) {
        auto& p = i_R.Promise();
        if (p.Wait == eWaitKind::Child && p.Child) {
            // The innermost routine moves first. If it is waiting again, its parents stay
            // suspended.
            Drive(*p.Child);
            if (!p.Child->Done()) return;
            std::exception_ptr err = p.Child->Promise().Error;
            p.Child.reset();
            // A child's error passes up without resuming the parent, level by level, until
            // ResumeRoutine reports it once at the root.
            if (err) {
                p.Error = err;
                return;
            }
        }
        // The old wait is wiped before resuming, since the coroutine records its next one while it
        // runs. The zero in ArmedFrame has ArmWait set a fresh frame and deadline.
        p.Wait = eWaitKind::None;
        p.ArmedFrame = 0;
        p.Predicate = nullptr;
        i_R.GetHandle().resume();
        // A routine that now waits on a new child goes round again, so the child takes its first
        // step in the same frame. If the child ends without waiting, the parent also carries on at
        // once.
        if (i_R.Done() || p.Wait != eWaitKind::Child) return;
    }
}
} // namespace

bool Engine::ResumeRoutine(RoutineEntry& i_R) {
    // Keeps the entry from being erased or resumed again during the step. A routine stopped by its
    // own step runs on to its next wait and is dropped afterwards.
    i_R.Running = true;
    Drive(i_R.Body);
    i_R.Running = false;
    std::exception_ptr err = i_R.Body.Valid() ? i_R.Body.Promise().Error : nullptr;
    if (i_R.Body.Done() || err) {
        i_R.Stopped = true;
        if (err) HookGuard::Report("routine", i_R.OwnerRef.Get(), err);
        return false;
    }
    ArmWait(i_R);
    return true;
}

void Engine::RunRoutines() {
    // The count is fixed at the start: routines begun during this pass have already taken their
    // first step and must wait for a later frame.
    const std::size_t n = m_Routines.size();
    for (std::size_t i = 0; i < n && i < m_Routines.size(); ++i) {
        RoutineEntry& r = *m_Routines[i];
        if (r.Stopped || r.Running) continue;
        if (!r.OwnerRef) {
            r.Stopped = true;
            continue;
        }
        // A wait condition that throws ends its routine, as a throwing step does.
        bool ready = false;
        // The condition is the routine's own code, so it is guarded like a hook; a false result
        // here means that it failed, not that it is unready.
        if (!HookGuard::Run("routine wait condition", r.OwnerRef.Get(),
                            [&] { ready = IsReady(r.Body, m_Time); }))
            r.Stopped = true;
        if (!ready || r.Stopped) continue;
        const Component& owner = *r.OwnerRef;
        Profiled("routine", typeid(owner), [&] { ResumeRoutine(r); });
    }
    std::erase_if(m_Routines, [](auto& r) { return r->Stopped && !r->Running; });
}

void Engine::StopRoutine(RoutineId i_Id) {
    // Only marks, because a routine may call this while RunRoutines walks the list; the entry is
    // erased once the pass is over.
    for (auto& r : m_Routines)
        if (r->Id == i_Id) r->Stopped = true;
}

void Engine::StopRoutines(const Component& i_Owner) {
    for (auto& r : m_Routines)
        if (r->Owner == &i_Owner) r->Stopped = true;
}

std::size_t Engine::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Routines.begin(), m_Routines.end(), [](auto& r) { return !r->Stopped; }));
}

// ---------------------------------------------------------------------------------------------
// Scheduled calls

ScheduleId Engine::Schedule(Component& i_Owner, std::function<void()> i_Fn, float i_Delay, float i_Interval,
                            std::string i_Name) {
    // Unlike a routine, a scheduled call may be made on an inactive object; only a dead or dying
    // owner is refused, with id 0.
    if (i_Owner.m_DestroyRequested || !i_Owner.IsAlive()) return 0;
    auto e = std::make_unique<ScheduleEntry>();
    e->Id = m_NextScheduleId++;
    e->Owner = &i_Owner;
    e->OwnerRef = Ref<Component>(&i_Owner);
    e->Fn = std::move(i_Fn);
    // A negative delay counts as 0. Such a call made in Update still runs in the same frame, as
    // RunSchedules follows; one made from a scheduled call waits for the next frame.
    e->Due = m_Time.GameTime + std::max(0.f, i_Delay);
    e->Interval = i_Interval;
    e->Name = std::move(i_Name);
    const ScheduleId id = e->Id;
    m_Schedules.push_back(std::move(e));
    return id;
}

void Engine::RunSchedules() {
    const std::size_t n = m_Schedules.size();
    for (std::size_t i = 0; i < n && i < m_Schedules.size(); ++i) {
        ScheduleEntry& s = *m_Schedules[i];
        if (s.Cancelled) continue;
        Component* owner = s.OwnerRef.Get();
        if (!owner) {
            s.Cancelled = true;
            continue;
        }
        if (m_Time.GameTime + 1e-9 < s.Due) continue;
        // The next time builds on the previous Due, not on the clock, so repeats do not drift: due
        // at 1.0 with an interval of 0.5 and run at 1.02, the next is due at 1.5. Each entry runs
        // at most once per frame, so a late one catches up over the following frames. The tiny
        // minimum keeps Due moving when the interval is 0.
        if (s.Interval < 0)
            s.Cancelled = true;
        else
            s.Due += std::max(s.Interval, 1e-6f);
        auto fn = s.Fn; // the call may cancel and erase its own entry
        Profiled("scheduled call", typeid(*owner), [&] { Guarded(*owner, "scheduled call", fn); });
    }
    std::erase_if(m_Schedules, [](auto& s) { return s->Cancelled; });
}

void Engine::CancelSchedule(ScheduleId i_Id) {
    for (auto& s : m_Schedules)
        if (s->Id == i_Id) s->Cancelled = true;
}

// A null name matches all of the owner's calls. Entries are only marked, so this may be called
// from within a scheduled call.
void Engine::CancelSchedules(const Component& i_Owner, const std::string* i_Name) {
    for (auto& s : m_Schedules)
        if (s->Owner == &i_Owner && (!i_Name || s->Name == *i_Name)) s->Cancelled = true;
}

bool Engine::HasSchedule(const Component& i_Owner, const std::string* i_Name) const {
    // Cancelled entries can linger until the next clean-up and must not count. A one-shot is
    // marked before it runs, so it no longer finds itself here.
    for (auto& s : m_Schedules)
        if (!s->Cancelled && s->Owner == &i_Owner && (!i_Name || s->Name == *i_Name)) return true;
    return false;
}

} // namespace th

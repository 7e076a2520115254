#pragma once
// A subsystem owned by the engine (physics, tweens, input, UI, rendering, services). The engine
// calls each phase hook at its place in the frame, systems in the order they were added.

namespace th {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, before anything else: sample input.
    virtual void OnFrameBegin(float /*i_UnscaledDeltaTime*/) {}
    /// Inside each physics step, after the components' physics-step hooks.
    virtual void OnFixedUpdate(float /*i_FixedDeltaTime*/) {}
    /// Inside each physics step, last: advance the physics world and report contacts.
    virtual void OnPhysicsStep(float /*i_FixedDeltaTime*/) {}
    /// After the per-frame hooks, routines and scheduled calls.
    virtual void OnUpdate(float /*i_DeltaTime*/, float /*i_UnscaledDeltaTime*/) {}
    /// After the after-frame hooks.
    virtual void OnLateUpdate(float /*i_DeltaTime*/, float /*i_UnscaledDeltaTime*/) {}
    /// UI layout and drawing.
    virtual void OnRender() {}
    /// After end-of-frame destruction.
    virtual void OnFrameEnd() {}
    /// The engine is going away: called once, before its scenes are torn down, so a system can stop
    /// worker threads that would otherwise reach into the scene's components while they go.
    virtual void OnEngineShutdown() {}
};

} // namespace th

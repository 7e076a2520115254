#pragma once
// The engine's clocks. All durations in seconds. Written by the engine at the start of each frame.

namespace th {

struct Time {
    /// Game seconds of this frame: real frame time (capped by MaximumDeltaTime) times TimeScale.
    float DeltaTime = 0;
    /// Real seconds of this frame, unaffected by the time scale.
    float UnscaledDeltaTime = 0;
    /// Game clock since the engine started (scaled).
    double GameTime = 0;
    /// Real clock since the engine started (unscaled; the fake clock of Step in tests).
    double RealTime = 0;
    /// Game time that the physics has been advanced to.
    double FixedTime = 0;
    /// Length of one physics step.
    float FixedDeltaTime = 0.02f;
    /// Multiplies real time into game time; 0 freezes the game clock and the physics.
    float TimeScale = 1;
    /// Longest frame the game clock advances by; longer frames are clipped.
    float MaximumDeltaTime = 1.f / 3.f;
    /// Cap on physics steps run in one frame; the backlog beyond it is dropped.
    int MaxFixedStepsPerFrame = 8;
    /// Frame rate the app's loop aims at; -1 means the platform default (the desktop window: 60).
    int TargetFrameRate = -1;
    /// Frames begun since the engine started; the first frame is 1.
    long FrameCount = 0;
    /// True while physics-step hooks run.
    bool InFixedStep = false;
};

} // namespace th

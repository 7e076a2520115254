#pragma once
// How the program runs: as the game on a device (the default), or standing in for the editor, as
// tool runs do (pictures, scripted checks). Components that behave differently on a device and in
// the editor (the splash) read it. Set before the first scene loads; main thread only.
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace th {

/// The kind of device the game takes itself to run on (ad unit ids and app keys differ per store).
enum class eDevicePlatform { Desktop = 0, Android = 1, IPhone = 2 };

class RunMode : public EngineSystem {
public:
    bool InEditor = false;
    eDevicePlatform Platform = eDevicePlatform::Desktop;

    /// The engine's run mode; a device run when none was added.
    static bool IsEditor(const Engine& i_Engine) {
        const RunMode* mode = i_Engine.FindSystem<RunMode>();
        return mode && mode->InEditor;
    }
    /// Whether the engine runs as on an Android device; a desktop when no run mode was added.
    static bool IsAndroid(const Engine& i_Engine) {
        const RunMode* mode = i_Engine.FindSystem<RunMode>();
        return mode && mode->Platform == eDevicePlatform::Android;
    }
    /// Whether the engine runs as on an iPhone; a desktop when no run mode was added.
    static bool IsIPhone(const Engine& i_Engine) {
        const RunMode* mode = i_Engine.FindSystem<RunMode>();
        return mode && mode->Platform == eDevicePlatform::IPhone;
    }
};

} // namespace th

#pragma once
// How the program runs: as the game on a device (the default), or standing in for the editor, as
// tool runs do (pictures, scripted checks). Components that behave differently on a device and in
// the editor (the splash) read it. Set before the first scene loads; main thread only.
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace th {

class RunMode : public EngineSystem {
public:
    bool InEditor = false;

    /// The engine's run mode; a device run when none was added.
    static bool IsEditor(const Engine& i_Engine) {
        const RunMode* mode = i_Engine.FindSystem<RunMode>();
        return mode && mode->InEditor;
    }
};

} // namespace th

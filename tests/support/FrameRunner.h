#pragma once
// Test helpers for components driven frame by frame: an object made inactive (so fields can be
// set before the creation hook) and a fixed frame length.
#include <string>

#include "platform/core/Engine.h"

namespace th::test {

/// A new inactive object named i_Name carrying a T; activate it to run the T's hooks.
template <class T> T* MakeInactive(Engine& io_Engine, const std::string& i_Name) {
    GameObject* o = io_Engine.CreateObject(i_Name);
    o->SetActive(false);
    return o->AddComponent<T>();
}

/// Runs frames of i_Frame seconds for about i_Seconds (rounded to whole frames).
inline void RunFor(Engine& io_Engine, float i_Seconds, float i_Frame) {
    const int frames = static_cast<int>(i_Seconds / i_Frame + 0.5f);
    for (int i = 0; i < frames; ++i) io_Engine.Step(i_Frame);
}

} // namespace th::test

#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's levels group; the game's fields sit in its LevelsVariablesEditor.
class LevelsVariablesEditorBase {
public:
    static void Reflect(th::Reflector<LevelsVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

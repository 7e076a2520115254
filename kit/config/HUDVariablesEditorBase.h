#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's HUD group; the game's fields sit in its HUDVariablesEditor.
class HUDVariablesEditorBase {
public:
    static void Reflect(th::Reflector<HUDVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

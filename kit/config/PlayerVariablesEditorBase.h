#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's player group; the game's fields sit in its PlayerVariablesEditor.
class PlayerVariablesEditorBase {
public:
    static void Reflect(th::Reflector<PlayerVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

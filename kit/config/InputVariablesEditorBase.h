#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's input group; the game's fields sit in its InputVariablesEditor.
class InputVariablesEditorBase {
public:
    static void Reflect(th::Reflector<InputVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

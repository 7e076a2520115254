#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's camera group; the game's fields sit in its CameraVariablesEditor.
class CameraVariablesEditorBase {
public:
    static void Reflect(th::Reflector<CameraVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Kit side of the game's gameplay group; the game's fields sit in its GamePlayVariablesEditor.
class GamePlayVariablesEditorBase {
public:
    static void Reflect(th::Reflector<GamePlayVariablesEditorBase>&) {}
};

} // namespace VelmoraSDKSlim

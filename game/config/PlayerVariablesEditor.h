/*
 * The game's player settings group, which reflects the kit's base fields and adds none.
 */
#pragma once
#include "kit/config/PlayerVariablesEditorBase.h"
#include "platform/assets/Reflection.h"

class PlayerVariablesEditor : public VelmoraSDKSlim::PlayerVariablesEditorBase {
public:
    static void Reflect(th::Reflector<PlayerVariablesEditor>& r) {
        r.Base<VelmoraSDKSlim::PlayerVariablesEditorBase>();
    }
};

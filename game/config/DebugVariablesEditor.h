#pragma once
#include "kit/config/DebugVariablesEditorBase.h"
#include "platform/assets/Reflection.h"

/// The game's debug group; its switches sit in the kit's base.
class DebugVariablesEditor : public VelmoraSDKSlim::DebugVariablesEditorBase {
public:
    static void Reflect(th::Reflector<DebugVariablesEditor>& r) {
        r.Base<VelmoraSDKSlim::DebugVariablesEditorBase>();
    }
};

/*
 * The game's HUD settings group, which adds no fields to the kit's base.
 */
#pragma once
#include "kit/config/HUDVariablesEditorBase.h"
#include "platform/assets/Reflection.h"

class HUDVariablesEditor : public VelmoraSDKSlim::HUDVariablesEditorBase {
public:
    static void Reflect(th::Reflector<HUDVariablesEditor>& r) {
        r.Base<VelmoraSDKSlim::HUDVariablesEditorBase>();
    }
};

/*
 * Camera settings on top of the kit's base group: a follow rate that CameraBehaviour multiplies by
 * frame time to get each frame's share of the gap.
 */
#pragma once
#include "kit/config/CameraVariablesEditorBase.h"
#include "platform/assets/Reflection.h"

class CameraVariablesEditor : public VelmoraSDKSlim::CameraVariablesEditorBase {
public:
    /// The follow camera's smoothing factor.
    float MouvementSpeed = 5;

    static void Reflect(th::Reflector<CameraVariablesEditor>& r) {
        r.Base<VelmoraSDKSlim::CameraVariablesEditorBase>().Field("MouvementSpeed",
                                                                  &CameraVariablesEditor::MouvementSpeed);
    }
};

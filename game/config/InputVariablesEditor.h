#pragma once
#include "game/config/eInputMethod.h"
#include "kit/config/InputVariablesEditorBase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// Steering and the automatic pick-up, throw and hose switches.
class InputVariablesEditor : public VelmoraSDKSlim::InputVariablesEditorBase {
public:
    eInputMethod InputMethod = eInputMethod::Joystick;
    /// Minimum drag step in the Drag scheme, as a fraction of the screen width.
    float DragTheshold = 0;
    /// Joystick diameter as a fraction of the screen width.
    float JoystickSize = 0.33f;
    /// The scene's joystick element, set by code at run time (asset files cannot refer to scene objects).
    th::Ref<th::GameObject> Joystick;
    bool ReverseInputWhenHoldingBody = false;
    bool AutoPickBodies = true;
    bool AutoThrowBodies = true;
    bool AutoPickupHose = true;
    bool DisplayReleaseButton = true;

    /// Editor operation: fills Joystick from the scene object tagged "Joystick" when it is empty, then
    /// sets that element's width and height to JoystickSize x screen width x 2 (pixels). Does nothing
    /// without an engine, a screen or a joystick with a RectTransform. Play sizes the joystick itself. Main thread.
    void ChangeJoystickSize();

    static void Reflect(th::Reflector<InputVariablesEditor>& r) {
        using I = InputVariablesEditor;
        r.Base<VelmoraSDKSlim::InputVariablesEditorBase>()
            .Field("InputMethod", &I::InputMethod)
            .Field("DragTheshold", &I::DragTheshold)
            .Field("JoystickSize", &I::JoystickSize)
            .Field("ReverseInputWhenHoldingBody", &I::ReverseInputWhenHoldingBody)
            .Field("AutoPickBodies", &I::AutoPickBodies)
            .Field("AutoThrowBodies", &I::AutoThrowBodies)
            .Field("AutoPickupHose", &I::AutoPickupHose)
            .Field("DisplayReleaseButton", &I::DisplayReleaseButton);
    }
};

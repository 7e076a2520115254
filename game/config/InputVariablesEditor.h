#pragma once
#include "game/config/eInputMethod.h"
#include "kit/config/InputVariablesEditorBase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Screen.h"

/// Steering and the automatic pick-up, throw and hose switches.
class InputVariablesEditor : public VelmoraSDKSlim::InputVariablesEditorBase {
public:
    eInputMethod InputMethod = eInputMethod::Joystick;
    /// Minimum drag step in the Drag scheme, as a fraction of the screen width.
    float DragTheshold = 0;
    /// Joystick diameter as a fraction of a phone screen's width (k_SizingWidthMillimetres at the
    /// screen's density), so it is the same size under the thumb on any screen.
    float JoystickSize = 0.33f;
    /// The scene's joystick element, set by code at run time (asset files cannot refer to scene objects).
    th::Ref<th::GameObject> Joystick;
    bool ReverseInputWhenHoldingBody = false;
    bool AutoPickBodies = true;
    bool AutoThrowBodies = true;
    bool AutoPickupHose = true;
    bool DisplayReleaseButton = true;

    /// The width JoystickSize is a share of: a phone screen's, 63.5 mm (2.5 inches).
    static constexpr float k_SizingWidthMillimetres = 63.5f;
    /// k_SizingWidthMillimetres in pixels of i_Screen.
    static float SizingWidthPixels(const th::Screen& i_Screen) {
        return i_Screen.MillimetresToPixels(k_SizingWidthMillimetres);
    }

    /// Editor operation: fills Joystick from the scene object tagged "Joystick" when it is empty, then
    /// sets that element's width and height to JoystickSize x SizingWidthPixels x 2 (pixels). Does nothing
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

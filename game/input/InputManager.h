#pragma once
// Turns the one-finger touch into a steering direction and draws the floating joystick under the
// thumb. It does not poll: the HUD's touch area calls PointerDown, PointerUp, BeginDrag, EndDrag and
// Drag, and each samples the primary pointer from the platform input at that moment (screen pixels,
// origin bottom-left, z 0). The steering scheme is read from GameConfig's input group at every use.
// The joystick lives on a canvas of one unit per pixel, so element positions are screen pixels.
// Reached as InputManager::Instance(). Main thread only.
#include "game/input/InputEvent.h"
#include "kit/core/Singleton.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class InputVariablesEditor;

class InputManager : public VelmoraSDKSlim::Singleton<InputManager> {
public:
    /// Every pointer-down, in both schemes.
    static inline InputEvent OnPointerDown;
    /// Every pointer-up.
    static inline InputEvent OnPointerUp;
    /// A Drag-scheme step at least DragTheshold of the screen width long.
    static inline InputEvent OnDrag;
    /// Every press of the HUD's action button.
    static inline InputEvent OnActionButtonPressed;

    /// A touch is held; the player controller reads it every physics step.
    bool IsPointerDown = false;
    /// Where the current touch began, pixels; the joystick's centre.
    th::Vector3 IntialPointerPosition{0, 0, 0};
    th::Vector3 CurrentPointerPosition{0, 0, 0};
    th::Vector3 PreviousPointerPosition{0, 0, 0};
    /// Steering in screen axes (x right, y up, z 0): unit length or zero.
    th::Vector3 DragDirection{0, 0, 0};
    /// Joystick: pixels from the touch start to the finger. Drag: the last step's length / screen width.
    float DragDistance = 0;
    /// Absolute horizontal and vertical length of the last drag step, pixels.
    float DragDistanceX = 0;
    float DragDistanceY = 0;
    /// The joystick graphic: its root (shown only while a touch is held in the Joystick scheme),
    /// its base and its knob.
    th::Ref<th::RectTransform> Joystick;
    th::Ref<th::RectTransform> JoystickBg;
    th::Ref<th::RectTransform> JoystickNipple;

    static void Reflect(th::Reflector<InputManager>& r);

    /// Resets the joystick, and again at every level load.
    void OnEnable() override;
    void OnDisable() override;
    /// Joystick scheme, while a touch is held: direction, distance and knob from the pointer.
    void Update() override;

    void PointerDown();
    void PointerUp();
    void BeginDrag() {}
    void EndDrag() {}
    /// Drag scheme only: direction and distances of the step since the last sample.
    void Drag();
    void ActionButtonPressed();
    /// Hides the joystick, ends the hold and sizes the joystick to JoystickSize x screen width (the
    /// game's picture: in a landscape window, its letterboxed portrait part).
    void ResetInput();
    /// Ends the hold and hides the joystick (the HUD, when a screen comes over the play).
    void ClearPointer();

    /// The knob's travel radius in pixels, taken at each pointer-down (half the root's width).
    float JoystickSize() const { return m_JoystickSize; }
    /// The primary pointer now, pixels with z 0; zero without a platform input.
    th::Vector3 SamplePointer() const;
    /// The vector scaled to unit length, or zero when it is 0.00001 long or shorter.
    static th::Vector3 Normalise(const th::Vector3& i_V);

private:
    const InputVariablesEditor& Settings() const;
    float ScreenWidth() const;
    void ShowJoystick(bool i_Show);

    float m_JoystickSize = 0;
};

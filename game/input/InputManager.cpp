#include "game/input/InputManager.h"

#include <algorithm>

#include "game/config/GameConfig.h"
#include "kit/gameflow/GameManagerBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace {
using VelmoraSDKSlim::GameManagerV1::GameManagerBase;
} // namespace

void InputManager::Reflect(th::Reflector<InputManager>& r) {
    r.Base<VelmoraSDKSlim::Singleton<InputManager>>()
        .Field("IsPointerDown", &InputManager::IsPointerDown)
        .Field("IntialPointerPosition", &InputManager::IntialPointerPosition)
        .Field("CurrentPointerPosition", &InputManager::CurrentPointerPosition)
        .Field("PreviousPointerPosition", &InputManager::PreviousPointerPosition)
        .Field("DragDirection", &InputManager::DragDirection)
        .Field("DragDistance", &InputManager::DragDistance)
        .Field("DragDistanceX", &InputManager::DragDistanceX)
        .Field("DragDistanceY", &InputManager::DragDistanceY)
        .Field("Joystick", &InputManager::Joystick)
        .Field("JoystickBg", &InputManager::JoystickBg)
        .Field("JoystickNipple", &InputManager::JoystickNipple)
        .Field("m_JoystickSize", &InputManager::m_JoystickSize);
}

const InputVariablesEditor& InputManager::Settings() const {
    // Static because a reference is returned: the defaults must outlive the call.
    static const InputVariablesEditor k_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Input : k_Defaults;
}

float InputManager::ScreenWidth() const {
    const th::Screen* screen = GetEngine().FindSystem<th::Screen>();
    return static_cast<float>(screen ? screen->Width : th::Screen().Width);
}

th::Vector3 InputManager::SamplePointer() const {
    const th::Input* input = GetEngine().FindSystem<th::Input>();
    if (!input) return th::Vector3(0);
    const th::Vector2 p = input->PointerPosition();
    return {p.x, p.y, 0};
}

th::Vector3 InputManager::Normalise(const th::Vector3& i_V) {
    const float length = glm::length(i_V);
    // A near-zero vector yields zero rather than a division by almost nothing, so a still pointer
    // has no direction.
    return length > 0.00001f ? i_V / length : th::Vector3(0);
}

void InputManager::OnEnable() {
    Singleton<InputManager>::OnEnable();
    ResetInput();
    // Each level load also drops a press held over from the level before.
    GameManagerBase::OnLevelLoaded.Add(this, &InputManager::ResetInput);
}

void InputManager::OnDisable() {
    Singleton<InputManager>::OnDisable();
    GameManagerBase::OnLevelLoaded.Remove(this, &InputManager::ResetInput);
}

void InputManager::ShowJoystick(bool i_Show) {
    if (th::RectTransform* root = Joystick.Get()) root->GetGameObject().SetActive(i_Show);
}

void InputManager::ResetInput() {
    ShowJoystick(false);
    IsPointerDown = false;
    if (th::RectTransform* root = Joystick.Get()) {
        // The picture's width: in a landscape window, that of the letterboxed portrait play.
        const float size = Settings().JoystickSize * ScreenWidth();
        root->SetSize({size, size});
    }
}

void InputManager::ClearPointer() {
    IsPointerDown = false;
    ShowJoystick(false);
}

void InputManager::PointerDown() {
    const th::Vector3 p = SamplePointer();
    IntialPointerPosition = p;
    CurrentPointerPosition = p;
    IsPointerDown = true;
    if (Settings().InputMethod == eInputMethod::Joystick) {
        // Half the width is the knob's reach, 135 for a width of 270; Update clamps to it.
        if (th::RectTransform* root = Joystick.Get()) m_JoystickSize = 0.5f * root->Width();
        ShowJoystick(true);
        if (th::RectTransform* bg = JoystickBg.Get()) bg->SetPosition({p.x, p.y});
        // The knob starts centred; the frame step moves it from the next sample on.
        if (th::RectTransform* knob = JoystickNipple.Get()) knob->SetPosition({p.x, p.y});
    }
    // Raised last, so listeners already see the new positions and the held flag.
    OnPointerDown.Raise();
}

void InputManager::PointerUp() {
    IsPointerDown = false;
    ShowJoystick(false);
    OnPointerUp.Raise();
}

void InputManager::Drag() {
    const InputVariablesEditor& settings = Settings();
    if (settings.InputMethod != eInputMethod::Drag) return;
    // PointerDown set the current position, so the first step is measured from the press point.
    PreviousPointerPosition = CurrentPointerPosition;
    CurrentPointerPosition = SamplePointer();
    const th::Vector3 step = CurrentPointerPosition - PreviousPointerPosition;
    DragDirection = Normalise(step);
    // Dividing by the width makes the threshold independent of resolution: a 54 pixel step on 1080
    // is 0.05.
    DragDistance = glm::length(step) / ScreenWidth();
    DragDistanceX = std::abs(step.x);
    DragDistanceY = std::abs(step.y);
    // The threshold applies to each step alone; smaller steps update the fields but do not add up
    // towards a raise.
    if (DragDistance >= settings.DragTheshold) OnDrag.Raise();
}

void InputManager::Update() {
    Singleton<InputManager>::Update();
    if (Settings().InputMethod != eInputMethod::Joystick || !IsPointerDown) return;
    const th::Vector3 p = SamplePointer();
    DragDirection = Normalise(p - IntialPointerPosition);
    DragDistance = glm::distance(IntialPointerPosition, p);
    const th::Vector3 knob =
        IntialPointerPosition + DragDirection * std::clamp(DragDistance, 0.f, m_JoystickSize);
    if (th::RectTransform* n = JoystickNipple.Get()) n->SetPosition({knob.x, knob.y});
}

// Works under either input method and leaves the pointer state alone.
void InputManager::ActionButtonPressed() { OnActionButtonPressed.Raise(); }

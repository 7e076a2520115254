/*
 * Sizes the scene's joystick element as a square in pixels, looking it up by tag when none is held
 * yet.
 */
#include "game/config/InputVariablesEditor.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

void InputVariablesEditor::ChangeJoystickSize() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return;
    if (!Joystick) Joystick = engine->FindWithTag("Joystick");
    th::GameObject* joystick = Joystick.Get();
    th::RectTransform* rect = joystick ? joystick->GetComponent<th::RectTransform>() : nullptr;
    const th::Screen* screen = engine->FindSystem<th::Screen>();
    if (!rect || !screen) return;
    // At the default 0.33 the side is 0.33 x 63.5 x 2 = 41.91 mm, in screen pixels.
    const float size = JoystickSize * SizingWidthPixels(*screen) * 2;
    rect->SetSize({size, size});
}

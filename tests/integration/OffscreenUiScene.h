#pragma once
// Test helper: an engine with a screen of the given size, the UI and the renderer drawing the UI's
// overlay offscreen. Needs a current GL context (test::HiddenGlWindow).
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace th::test {

struct OffscreenUiScene {
    OffscreenUiScene(int i_Width, int i_Height) {
        auto& screen = engine.AddSystem<Screen>();
        screen.Width = i_Width;
        screen.Height = i_Height;
        ui = &engine.AddSystem<UiSystem>(engine);
        renderer = &engine.AddSystem<Renderer>(engine);
        renderer->SetOverlaySource([u = ui]() -> const OverlayDrawList& { return u->DrawList(); });
    }
    Engine engine;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
};

} // namespace th::test

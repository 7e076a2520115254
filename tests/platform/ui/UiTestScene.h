/*
 * Gives UI tests an engine with a screen, input and a UI system, plus helpers that build canvases
 * and boxes from plain coordinates. Tests create objects first, then either run frames or call the
 * UI system directly. A tap goes through the input system and takes two frames.
 */
#pragma once
// A 540x960 screen with Input and UiSystem, and helpers to build canvases and elements in pixels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace th::test {

class UiTestScene : public ::testing::Test {
protected:
    // The members below are already initialised when this body runs, so the screen reference is
    // valid.
    UiTestScene() {
        screen.Width = 540;
        screen.Height = 960;
    }

    th::GameObject* MakeCanvas(const std::string& i_Name, int i_Sort = 0,
                               th::GameObject* i_Parent = nullptr) {
        auto* o = engine.CreateObject(i_Name, i_Parent);
        o->AddComponent<th::RectTransform>();
        o->AddComponent<th::Canvas>()->SortingOrder = i_Sort;
        return o;
    }
    /// An element placed by its bottom-left corner and size, in the parent's units.
    th::GameObject* MakeBox(th::GameObject* i_Parent, const std::string& i_Name, th::Vector2 i_Min,
                            th::Vector2 i_Size) {
        auto* o = engine.CreateObject(i_Name, i_Parent);
        auto* r = o->AddComponent<th::RectTransform>();
        // With anchors and pivot at zero, the position is the distance from the parent's
        // bottom-left corner to the box's own.
        r->AnchorMin = r->AnchorMax = r->Pivot = {0, 0};
        r->AnchoredPosition = i_Min;
        r->SizeDelta = i_Size;
        return o;
    }
    th::GameObject* MakeImage(th::GameObject* i_Parent, const std::string& i_Name, th::Vector2 i_Min,
                              th::Vector2 i_Size) {
        auto* o = MakeBox(i_Parent, i_Name, i_Min, i_Size);
        o->AddComponent<th::Image>();
        return o;
    }
    void Frame() { engine.Step(1.f / 60); }
    void Tap(th::Vector2 i_P) {
        // Press and release each get a frame, so the systems see the pointer down before it goes
        // up.
        input.InjectPointer(i_P, true);
        Frame();
        input.InjectPointer(i_P, false);
        Frame();
    }

    // Must stay first: the references below are initialised from it, in this order.
    th::Engine engine;
    th::Screen& screen = engine.AddSystem<th::Screen>();
    th::Input& input = engine.AddSystem<th::Input>(&engine);
    th::UiSystem& ui = engine.AddSystem<th::UiSystem>(engine);
};

} // namespace th::test

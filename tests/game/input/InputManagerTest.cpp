// Touch steering: both schemes, the floating joystick, the hold ended by a level load, and the
// HUD's touch area routing the platform pointer to the input manager.
#include "game/input/InputManager.h"

#include <gtest/gtest.h>

#include "game/hud/TouchArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {

class InputManagerTest : public GameWorld {
protected:
    // The joystick on a canvas of one unit per pixel, and a full-screen touch area under it.
    void SetUp() override {
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* area = engine.CreateObject("TouchArea", canvas);
        auto* r = area->AddComponent<RectTransform>();
        r->AnchorMin = {0, 0};
        r->AnchorMax = {1, 1};
        r->SizeDelta = {0, 0};
        area->AddComponent<Image>()->Colour = Color::Clear();
        area->AddComponent<TouchArea>();
        root = Element(canvas, "Joystick", {0, 0}, {0, 0});
        bg = Element(root, "Bg", {0, 0}, {1, 1});
        knob = Element(root, "Knob", {0.3f, 0.3f}, {0.7f, 0.7f});
        Boot();
        inputs->Joystick = root->GetComponent<RectTransform>();
        inputs->JoystickBg = bg->GetComponent<RectTransform>();
        inputs->JoystickNipple = knob->GetComponent<RectTransform>();
        inputs->ResetInput();
    }
    GameObject* Element(GameObject* i_Parent, const char* i_Name, Vector2 i_Min, Vector2 i_Max) {
        GameObject* o = engine.CreateObject(i_Name, i_Parent);
        auto* r = o->AddComponent<RectTransform>();
        r->AnchorMin = i_Min;
        r->AnchorMax = i_Max;
        r->SizeDelta = {0, 0};
        return o;
    }
    void Pointer(Vector2 i_At, bool i_Down) {
        input.InjectPointer(i_At, i_Down);
        Step();
    }
    Vector2 KnobAt() { return knob->GetComponent<RectTransform>()->Position(); }
    Vector2 BgAt() { return bg->GetComponent<RectTransform>()->Position(); }

    GameObject* root = nullptr;
    GameObject* bg = nullptr;
    GameObject* knob = nullptr;
};

int Count(InputEvent& i_Event, int& o_Counter) {
    return static_cast<int>(i_Event.AddLambda([&o_Counter] { ++o_Counter; }));
}

} // namespace

TEST_F(InputManagerTest, AScreenOverThePlayHidesTheJoystickUnderAThumbStillDown) {
    for (void (UIManager::*screen)() :
         {&UIManager::LevelCompletedUI, &UIManager::LevelFailedUI, &UIManager::StartScreenUI}) {
        Pointer({200, 300}, true);
        ASSERT_TRUE(root->ActiveSelf());
        (hud->*screen)();
        EXPECT_FALSE(inputs->IsPointerDown);
        EXPECT_FALSE(root->ActiveSelf()) << "not left frozen under the screen";
        Pointer({200, 300}, false);
    }
}

TEST_F(InputManagerTest, ResetHidesTheJoystickAndSizesItToAShareOfTheScreenWidth) {
    config->Input.JoystickSize = 0.5f;
    inputs->IsPointerDown = true;
    root->SetActive(true);
    inputs->ResetInput();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(inputs->IsPointerDown);
    EXPECT_FLOAT_EQ(root->GetComponent<RectTransform>()->Width(), 270);
    EXPECT_FLOAT_EQ(root->GetComponent<RectTransform>()->Height(), 270);
}

// In a landscape window the share is of the letterboxed portrait picture, so the joystick does
// not grow with the window's width and cover the room.
TEST_F(InputManagerTest, InALandscapeWindowTheJoystickIsAShareOfThePortraitPicture) {
    Screen& screen = engine.GetOrAddSystem<Screen>();
    screen.FitWindow(1280, 720);
    inputs->ResetInput();
    EXPECT_EQ(screen.Width, 405);
    EXPECT_FLOAT_EQ(root->GetComponent<RectTransform>()->Width(), 0.33f * 405);
}

// The pointer reaches the input manager through the touch area: down, held moves, up.
TEST_F(InputManagerTest, JoystickFollowsTheThumbFromWhereTheTouchBegan) {
    int downs = 0, ups = 0;
    const auto d = Count(InputManager::OnPointerDown, downs), u = Count(InputManager::OnPointerUp, ups);
    Pointer({200, 300}, true);
    EXPECT_TRUE(inputs->IsPointerDown);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(inputs->IntialPointerPosition, Vector3(200, 300, 0));
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(BgAt(), Vector2(200, 300));
    // 0.33 x 540 wide: the knob travels half of that.
    EXPECT_FLOAT_EQ(inputs->JoystickSize(), 0.5f * 0.33f * 540);

    struct Case {
        Vector2 Finger;
        Vector3 Direction;
        float Distance;
        Vector2 Knob;
    } cases[] = {
        {{200, 300}, {0, 0, 0}, 0, {200, 300}},                         // held still: no direction, centred
        {{230, 340}, {0.6f, 0.8f, 0}, 50, {230, 340}},                  // inside the base
        {{200, 100}, {0, -1, 0}, 200, {200, 300 - 0.5f * 0.33f * 540}}, // beyond: knob on the rim
    };
    for (const Case& c : cases) {
        Pointer(c.Finger, true);
        EXPECT_NEAR(glm::distance(inputs->DragDirection, c.Direction), 0, 1e-5f)
            << c.Finger.x << "," << c.Finger.y;
        EXPECT_FLOAT_EQ(inputs->DragDistance, c.Distance);
        EXPECT_NEAR(glm::distance(KnobAt(), c.Knob), 0, 1e-3f);
    }
    Pointer({200, 100}, false);
    EXPECT_FALSE(inputs->IsPointerDown);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(ups, 1);
    InputManager::OnPointerDown.Remove(static_cast<EventToken>(d));
    InputManager::OnPointerUp.Remove(static_cast<EventToken>(u));
}

TEST_F(InputManagerTest, KnobTravelIsTakenFromTheRootsWidthAtEachPress) {
    Pointer({100, 100}, true);
    Pointer({100, 100}, false);
    root->GetComponent<RectTransform>()->SetSize({400, 400});
    Pointer({100, 100}, true);
    EXPECT_FLOAT_EQ(inputs->JoystickSize(), 200);
}

TEST_F(InputManagerTest, ALevelLoadDuringAHoldEndsItAndTheKnobStaysStill) {
    Pointer({200, 300}, true);
    Pointer({260, 300}, true);
    ASSERT_TRUE(root->ActiveSelf());
    const Vector2 knob = KnobAt();
    game->ResetLevel(); // raises OnLevelLoaded
    EXPECT_FALSE(inputs->IsPointerDown);
    EXPECT_FALSE(root->ActiveSelf());
    Pointer({300, 300}, true); // the finger moves on; no pointer-up came
    EXPECT_EQ(KnobAt(), knob);
    EXPECT_FALSE(inputs->IsPointerDown);
}

TEST_F(InputManagerTest, DragSchemeSteersByTheLastStepAndRaisesOnDragFromTheThreshold) {
    config->Input.InputMethod = eInputMethod::Drag;
    config->Input.DragTheshold = 0.1f; // 54 px on a 540 px wide screen
    int drags = 0;
    const auto t = Count(InputManager::OnDrag, drags);
    Pointer({100, 100}, true);
    EXPECT_FALSE(root->ActiveSelf()); // never shown in this scheme

    struct Step {
        Vector2 To;
        int Drags;
    } steps[] = {{{154, 100}, 1}, {{154, 140}, 1}, {{100, 140}, 2}};
    Vector2 from{100, 100};
    // The UI starts a drag once the finger passed its threshold; every move after is a step.
    Pointer({100, 100 + ui.DragThreshold}, true);
    from = {100, 100 + ui.DragThreshold};
    drags = 0;
    for (const Step& s : steps) {
        Pointer(s.To, true);
        const Vector2 d = s.To - from;
        EXPECT_NEAR(glm::distance(inputs->DragDirection, Vector3(glm::normalize(d), 0)), 0, 1e-5f);
        EXPECT_FLOAT_EQ(inputs->DragDistance, glm::length(d) / 540);
        EXPECT_FLOAT_EQ(inputs->DragDistanceX, std::abs(d.x));
        EXPECT_FLOAT_EQ(inputs->DragDistanceY, std::abs(d.y));
        EXPECT_EQ(drags, s.Drags) << s.To.x << "," << s.To.y;
        from = s.To;
    }
    // A new touch keeps the last direction until the finger moves.
    const Vector3 last = inputs->DragDirection;
    Pointer({100, 140}, false);
    Pointer({300, 300}, true);
    EXPECT_EQ(inputs->DragDirection, last);
    EXPECT_FALSE(root->ActiveSelf());
    InputManager::OnDrag.Remove(static_cast<EventToken>(t));
}

TEST_F(InputManagerTest, AStepOfExactlyTheThresholdRaisesOnDragAndDragIsIgnoredInTheJoystickScheme) {
    config->Input.InputMethod = eInputMethod::Drag;
    config->Input.DragTheshold = 0.1f;
    int drags = 0;
    const auto t = Count(InputManager::OnDrag, drags);
    inputs->CurrentPointerPosition = {100, 100, 0};
    input.InjectPointer({154, 100}, true);
    Step(); // the press, sampled by the platform input
    inputs->CurrentPointerPosition = {100, 100, 0};
    inputs->Drag(); // a step of exactly 0.1 x 540 px
    EXPECT_EQ(drags, 1);
    inputs->CurrentPointerPosition = {100.5f, 100, 0};
    inputs->Drag(); // 53.5 px: below the threshold
    EXPECT_EQ(drags, 1);
    EXPECT_FLOAT_EQ(inputs->DragDistanceX, 53.5f);

    config->Input.InputMethod = eInputMethod::Joystick;
    const Vector3 before = inputs->CurrentPointerPosition;
    inputs->Drag();
    EXPECT_EQ(inputs->CurrentPointerPosition, before);
    EXPECT_EQ(drags, 1);
    InputManager::OnDrag.Remove(static_cast<EventToken>(t));
}

TEST_F(InputManagerTest, NormalisingATinyVectorGivesZero) {
    EXPECT_EQ(InputManager::Normalise({0.00001f, 0, 0}), Vector3(0));
    EXPECT_EQ(InputManager::Normalise({0, 0.00002f, 0}), Vector3(0, 1, 0));
    int presses = 0;
    const auto t = Count(InputManager::OnActionButtonPressed, presses);
    inputs->ActionButtonPressed();
    EXPECT_EQ(presses, 1);
    InputManager::OnActionButtonPressed.Remove(static_cast<EventToken>(t));
}

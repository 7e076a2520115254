// Tapping and dragging UI elements by screen position, with no window.
#include <gmock/gmock.h>

#include "platform/assets/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using th::Vector2;

// Drives the UI with synthetic pointer input and checks which objects hear which events, in which
// order. A test places images that carry a Recorder, injects presses and releases, and runs a
// frame so that the UI system finds the element hit and calls its handlers; these append to this
// shared log, which the test compares with the expected sequence. Button and Slider tests use
// their own listeners and values instead. The log spans tests, so the fixture empties it, and a
// test that checks several gestures clears it in between.
std::vector<std::string> g_Log;

/// Records every pointer event it receives as "<object>:<event>".
class Recorder : public th::Component,
                 public th::IPointerDownHandler,
                 public th::IPointerUpHandler,
                 public th::IPointerClickHandler,
                 public th::IBeginDragHandler,
                 public th::IDragHandler,
                 public th::IEndDragHandler {
public:
    void OnPointerDown(const th::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const th::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const th::PointerEventData&) override { Note("click"); }
    // Keeps the press position as well, so that a test can tell it from the place where the
    // threshold was passed.
    void OnBeginDrag(const th::PointerEventData& d) override {
        Note("begin");
        BeginPress = d.PressPosition;
    }
    // Logs the horizontal movement alone, cut to whole pixels, which is why the drags in these
    // tests run sideways by whole numbers.
    void OnDrag(const th::PointerEventData& d) override { Note("drag " + std::to_string(int(d.Delta.x))); }
    void OnEndDrag(const th::PointerEventData&) override { Note("end"); }
    // Starts off screen, so a begin event that never came cannot pass for a press at a real
    // position.
    Vector2 BeginPress{-1, -1};

private:
    // Takes the name from the owning object, so one class can serve many elements and the log
    // still tells them apart.
    void Note(const std::string& i_What) { g_Log.push_back(GetGameObject().Name() + ":" + i_What); }
};

class PointerRouting : public th::test::UiTestScene {
protected:
    // GoogleTest constructs a new fixture for each test, so every test starts with an empty log
    // whatever ran before.
    PointerRouting() { g_Log.clear(); }
};

TEST_F(PointerRouting, TopmostElementTakesTheTap_SortOrderBeatsHierarchy) {
    // "high" is created first (earlier in hierarchy) but sorts above "low".
    auto* high = MakeCanvas("HighCanvas", 5);
    auto* low = MakeCanvas("LowCanvas", 0);
    MakeImage(low, "Under", {0, 0}, {200, 200})->AddComponent<Recorder>();
    MakeImage(low, "Over", {100, 100}, {200, 200})->AddComponent<Recorder>();
    MakeImage(high, "Top", {250, 250}, {100, 100})->AddComponent<Recorder>();
    auto* hidden = MakeImage(low, "Hidden", {0, 0}, {540, 960});
    hidden->AddComponent<Recorder>();
    // This element covers the whole screen and comes after Under and Over in the same canvas, so
    // if inactive objects were hit it would also steal their taps.
    hidden->SetActive(false);
    auto* label = MakeImage(low, "Pass", {400, 0}, {100, 100});
    label->GetComponent<th::Image>()->RaycastTarget = false;
    label->AddComponent<Recorder>();

    struct Case {
        Vector2 At;
        const char* Expect; // object that hears the tap, or "" for none
    };
    const Case cases[] = {
        {{50, 50}, "Under"},  // only Under is there
        {{150, 150}, "Over"}, // both: the later sibling draws on top
        {{280, 280}, "Top"},  // Over is there too, but its canvas sorts lower
        {{450, 50}, ""},      // not a raycast target, nothing under it
        {{520, 900}, ""},     // inactive element takes nothing
    };
    // For example 280,280 lies inside Over (100..300) and Top (250..350), and the canvas order 5
    // decides for Top; 150,150 lies inside Under and Over, which share a canvas, so the later
    // sibling wins.
    for (const Case& c : cases) {
        g_Log.clear();
        Tap(c.At);
        std::vector<std::string> want;
        // With no object expected, want stays empty, and the comparison then proves that nobody
        // heard the tap.
        if (*c.Expect)
            want = {std::string(c.Expect) + ":down", std::string(c.Expect) + ":up",
                    std::string(c.Expect) + ":click"};
        EXPECT_EQ(g_Log, want) << "tap at " << c.At.x << "," << c.At.y;
    }

    // A disabled canvas takes nothing: the tap falls through to the lower one.
    high->GetComponent<th::Canvas>()->SetEnabled(false);
    g_Log.clear();
    Tap({280, 280});
    EXPECT_THAT(g_Log, ElementsAre("Over:down", "Over:up", "Over:click"));
}

// The button covers 50..150 of an element that spans 0..300, so a tap at 100,100 reaches both
// areas and one at 250,250 only the element behind.
TEST_F(PointerRouting, NonInteractableButtonBlocksButDoesNotClick) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Behind", {0, 0}, {300, 300})->AddComponent<Recorder>();
    auto* btnObj = MakeImage(canvas, "Button", {50, 50}, {100, 100});
    auto* button = btnObj->AddComponent<th::Button>();
    int clicks = 0;
    button->OnClick.AddLambda([&] { ++clicks; });

    Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // No frame has run since the change, so the tint must follow SetInteractable at once.
    EXPECT_EQ(btnObj->GetComponent<th::Image>()->StateTint(), button->DisabledColor);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // The log has not been cleared since the test began, so this covers the tap on the enabled
    // button as well as the one on the disabled button.
    EXPECT_THAT(g_Log, IsEmpty()) << "the button must still block what is under it";
    // A direct call from code obeys the same rule as a tap: no click while the button is not
    // interactable.
    button->Click();
    EXPECT_EQ(clicks, 1);

    // Outside the button the element behind hears the tap.
    Tap({250, 250});
    EXPECT_THAT(g_Log, ElementsAre("Behind:down", "Behind:up", "Behind:click"));
}

// The label covers the button completely and is hit first, but it has no pointer handler of its
// own, so the press has to travel up to its parent.
TEST_F(PointerRouting, LabelOnButtonPassesTheTapToTheButtonAndPressTints) {
    auto* canvas = MakeCanvas("Canvas");
    auto* btnObj = MakeImage(canvas, "Button", {50, 50}, {200, 100});
    auto* button = btnObj->AddComponent<th::Button>();
    auto* label = MakeBox(btnObj, "Label", {0, 0}, {200, 100});
    label->AddComponent<th::Text>()->RaycastTarget = true; // even a label that takes the pointer
    int clicks = 0;
    button->OnClick.AddLambda([&] { ++clicks; });

    // Press and release are sent in separate frames, because the pressed state and its tint can be
    // observed only while the pointer is held.
    input.InjectPointer({100, 100}, true);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(btnObj->GetComponent<th::Image>()->StateTint(), button->PressedColor);
    input.InjectPointer({100, 100}, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(btnObj->GetComponent<th::Image>()->StateTint(), button->NormalColor);
}

TEST_F(PointerRouting, EventOrderForTapDragAndPressThatLeaves) {
    auto* canvas = MakeCanvas("Canvas");
    auto* pad = MakeImage(canvas, "Pad", {0, 0}, {540, 480});
    auto* rec = pad->AddComponent<Recorder>();

    // A tap.
    Tap({100, 100});
    EXPECT_THAT(g_Log, ElementsAre("Pad:down", "Pad:up", "Pad:click"));

    // A drag: a wobble under the threshold starts nothing; past it, begin then drag in the same
    // frame; the release ends the drag, then up, and no click.
    g_Log.clear();
    // The press is at 100. Moving 5 pixels to 105 logs nothing, while 130 is 30 away from the
    // press and starts the drag.
    const float xs[] = {100, 105, 130, 160};
    for (float x : xs) {
        input.InjectPointer({x, 100}, true);
        Frame();
    }
    input.InjectPointer({160, 100}, false);
    Frame();
    // The first delta is 25, not 30: it counts from the previous position 105, so movement under
    // the threshold is not made up later. The next one is 160-130 = 30.
    EXPECT_THAT(g_Log,
                ElementsAre("Pad:down", "Pad:begin", "Pad:drag 25", "Pad:drag 30", "Pad:end", "Pad:up"));
    // The begin event still reports where the finger went down, not 130 where the drag was
    // recognised.
    EXPECT_EQ(rec->BeginPress, Vector2(100, 100));

    // Pressed on the pad, released over another element: up goes to the pad, nobody clicks.
    MakeImage(canvas, "Other", {0, 600}, {540, 200})->AddComponent<Recorder>();
    // The pointer is about to jump 600 pixels; without the raised threshold this would be a drag,
    // and begin, drag and end would join the log.
    ui.DragThreshold = 1000;
    g_Log.clear();
    input.InjectPointer({100, 100}, true);
    Frame();
    input.InjectPointer({100, 700}, true);
    Frame();
    input.InjectPointer({100, 700}, false);
    Frame();
    EXPECT_THAT(g_Log, ElementsAre("Pad:down", "Pad:up"));
}

// Both changes arrive before a single frame. Looking just at the latest pointer state would find
// it released and miss the tap, so each injected change has to be handled in order.
TEST_F(PointerRouting, PressAndReleaseBetweenTwoFramesStillClicks) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Pad", {0, 0}, {540, 960})->AddComponent<Recorder>();
    input.InjectPointer({10, 10}, true);
    input.InjectPointer({10, 10}, false);
    Frame();
    EXPECT_THAT(g_Log, ElementsAre("Pad:down", "Pad:up", "Pad:click"));
}

// The object holds two click receivers, the Recorder and the Button. Once it goes inactive between
// press and release neither may be called, even though the pointer never left it; "clicked" in the
// log would give the button away.
TEST_F(PointerRouting, HandlerDeactivatedByDownGetsNoUpOrClick) {
    auto* canvas = MakeCanvas("Canvas");
    auto* pad = MakeImage(canvas, "Pad", {0, 0}, {200, 200});
    pad->AddComponent<Recorder>();
    auto* btn = pad->AddComponent<th::Button>();
    btn->OnClick.AddLambda([] { g_Log.push_back("clicked"); });
    input.InjectPointer({10, 10}, true);
    Frame();
    pad->SetActive(false);
    input.InjectPointer({10, 10}, false);
    Frame();
    EXPECT_THAT(g_Log, ElementsAre("Pad:down"));
}

// A target for member function listeners. It keeps a reference to the caller's log, so the vector
// must outlive it; several instances can share one log and are told apart by name.
class Listener {
public:
    explicit Listener(std::vector<std::string>& i_Log, std::string i_Name)
        : m_Log(i_Log), m_Name(std::move(i_Name)) {}
    void OnTap() { m_Log.push_back(m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

TEST_F(PointerRouting, ClickListenersRemovedByIdentityAndAllAtOnce) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage(canvas, "Button", {0, 0}, {100, 100})->AddComponent<th::Button>();
    std::vector<std::string> heard;
    // These are registered by address below, so they must stay alive for as long as the button can
    // call them.
    Listener a(heard, "a"), b(heard, "b");
    button->OnClick.Add(&a, &Listener::OnTap);
    button->OnClick.Add(&b, &Listener::OnTap);
    button->OnClick.AddLambda([&] { heard.push_back("lambda"); });

    // Both listeners use the same member function, so removal has to match the object as well; b
    // must survive, and the rest keep their order of registration.
    button->OnClick.Remove(&a, &Listener::OnTap);
    Tap({50, 50});
    EXPECT_THAT(heard, ElementsAre("b", "lambda"));

    // Drops the lambda too, which has no object and function pair to be removed by.
    button->OnClick.Clear();
    heard.clear();
    Tap({50, 50});
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(PointerRouting, SliderValueClampsMovesItsFillAndFollowsADrag) {
    auto* canvas = MakeCanvas("Canvas");
    auto* bar = MakeImage(canvas, "Bar", {20, 100}, {500, 40});
    auto* fill = MakeImage(bar, "Fill", {0, 0}, {0, 0})->GetComponent<th::RectTransform>();
    // The fill starts with no width of its own and spans the bar's height, so the widths measured
    // below come from the slider's value.
    fill->AnchorMax = {0, 1};
    auto* slider = bar->AddComponent<th::Slider>();
    slider->FillRect = fill;
    std::vector<float> heard;
    slider->OnValueChanged.AddLambda([&](float v) { heard.push_back(v); });

    slider->SetValue(0.25f);
    // A quarter of the 500 pixel bar.
    EXPECT_NEAR(fill->ScreenRect().Width, 125, 1e-3f);
    slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    // The value is compared after clamping: 1.5 was stored and reported as 1, so setting 1 changes
    // nothing and the list stays at two entries.
    slider->SetValue(1); // unchanged: not raised
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));

    input.InjectPointer({20 + 100, 120}, true);
    Frame();
    // The press alone moves the value, before any drag: (120-20)/500 = 0.2, measured from the
    // bar's left edge and not from the screen's.
    EXPECT_NEAR(slider->Value(), 0.2f, 1e-5f);
    // Holding the pointer and moving it to 420 gives (420-20)/500 = 0.8; the fill must keep those
    // 400 pixels after the release.
    input.InjectPointer({20 + 400, 120}, true);
    Frame();
    EXPECT_NEAR(slider->Value(), 0.8f, 1e-5f);
    input.InjectPointer({20 + 400, 120}, false);
    Frame();
    EXPECT_NEAR(fill->ScreenRect().Width, 400, 1e-3f);
}

// Reading fields from data does not go through SetValue, so the 3 sits in the slider unclamped
// until it is attached. Attaching must bring both the value and the fill into range; unclamped,
// the fill would be 1500 pixels wide.
TEST_F(PointerRouting, SliderValueFromDataIsClampedWhenItComesAlive) {
    auto* canvas = MakeCanvas("Canvas");
    auto* bar = MakeImage(canvas, "Bar", {20, 100}, {500, 40});
    auto* fill = MakeImage(bar, "Fill", {0, 0}, {0, 0})->GetComponent<th::RectTransform>();
    fill->AnchorMax = {0, 1};
    auto made = std::make_unique<th::Slider>();
    th::LoadContext ctx("inline.json", nullptr);
    th::RecordFields<th::Slider>::ReadObject(*made, th::Json::parse(R"({"Value":3})"), ctx);
    // Set before the slider is attached, so that the fill is already known when the slider comes
    // alive.
    made->FillRect = fill;
    // Ownership moves to the object here and made is empty afterwards, so the test goes on with
    // the returned pointer.
    auto* slider = static_cast<th::Slider*>(bar->AddComponent(std::move(made), 0));
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_NEAR(fill->ScreenRect().Width, 500, 1e-3f) << "the fill stays inside the bar";
}

// Builds its own engine with just a screen and a UI system, apart from the fixture's scene; the
// Recorder still writes to the same shared log.
TEST_F(PointerRouting, InjectingStraightIntoTheUiSystemWorksWithoutInput) {
    th::Engine e;
    e.AddSystem<th::Screen>();
    auto& sys = e.AddSystem<th::UiSystem>(e);
    auto* c = e.CreateObject("Canvas");
    c->AddComponent<th::Canvas>();
    auto* o = e.CreateObject("Pad", c);
    o->AddComponent<th::Image>();
    auto* r = o->GetComponent<th::RectTransform>(); // added by the image
    // Stops the test on null, since the next line dereferences the pointer.
    ASSERT_NE(r, nullptr);
    r->SizeDelta = {540, 960};
    o->AddComponent<Recorder>();
    // No frame is run in this test: the UI system handles each injected change within the call.
    // Moving from 270 to 300 passes the threshold, so begin and a drag of 30 come together and the
    // release brings no click.
    sys.InjectPointer({270, 480}, true);
    sys.InjectPointer({300, 480}, true);
    sys.InjectPointer({300, 480}, false);
    EXPECT_THAT(g_Log, ElementsAre("Pad:down", "Pad:begin", "Pad:drag 30", "Pad:end", "Pad:up"));
}

} // namespace

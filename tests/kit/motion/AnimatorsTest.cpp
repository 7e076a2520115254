// The tween-driven animators on the fake clock: where a tween starts for StartTime, the game
// reset that puts every animator back at rest, ids, and the Scaler's update kind.
#include <gtest/gtest.h>

#include "kit/gameflow/GameManagerBase.h"
#include "kit/motion/AnchorMover.h"
#include "kit/motion/Mover.h"
#include "kit/motion/Rotator.h"
#include "kit/motion/Scaler.h"
#include "kit/motion/TextBlinker.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/FrameRunner.h"

namespace {
using namespace VelmoraSDKSlim;

// Runs the tween-driven animators on an engine stepped at this fixed frame length and compares
// transforms, colours and tween handles with values worked out by hand. Animators are made first
// and activated after their fields are set; the tween then begins through PlayWhenEnabled or a
// call to StartAnimation, and Run moves the clock on. A game reset reaches the animators through a
// static event, so the test raises it without a game manager in the scene.
constexpr float k_Frame = 1.f / 60;

class AnimatorsTest : public ::testing::Test {
protected:
    template <class T> T* Make(const char* i_Name) { return th::test::MakeInactive<T>(m_Engine, i_Name); }
    void Run(float i_Seconds) { th::test::RunFor(m_Engine, i_Seconds, k_Frame); }
    th::Engine m_Engine;
    th::TweenSystem& m_Tweens = m_Engine.AddSystem<th::TweenSystem>();
};
} // namespace

// A StartTime of 0.5 in a 2 s move starts 1 s in, at x = 5, and 0.25 starts at 2.5. The ends 0 and
// 1 both start from the beginning, so 1 does not mean already finished.
TEST_F(AnimatorsTest, StartTimeIsAFractionOfTheDurationAndOnlyStrictlyBetweenCounts) {
    struct Case {
        float StartTime, Expected; // x right after the start, of a 0 -> 10 move over 2 s
    };
    for (const Case c : {Case{0.5f, 5}, Case{0, 0}, Case{1, 0}, Case{0.25f, 2.5f}}) {
        auto* m = Make<Mover>("Mover");
        m->FinalPosition = {10, 0, 0};
        m->Duration = 2;
        m->StartTime = c.StartTime;
        // Activation is what starts the tween here, so the target, duration and start time have to
        // be set before it.
        m->PlayWhenEnabled = true;
        m->GetGameObject().SetActive(true);
        // No frame has run yet: the jump to the start point happens within the activation itself.
        EXPECT_NEAR(m->GetTransform().Position().x, c.Expected, 1e-4f) << c.StartTime;
        EXPECT_TRUE(m->Tween.IsPlaying()) << c.StartTime;
        Run(0.5f);
        // The move covers 10 units in 2 s at an even pace, so half a second adds 2.5 wherever it
        // started.
        EXPECT_NEAR(m->GetTransform().Position().x, c.Expected + 2.5f, 1e-3f) << c.StartTime;
        m_Engine.DestroyImmediate(&m->GetGameObject());
    }
}

TEST_F(AnimatorsTest, AGameResetPutsEveryAnimatorBackAtRestAndStopsItsTween) {
    auto* mover = Make<Mover>("Mover");
    // A rest position of 1 rather than 0 tells a return to the starting place from a return to the
    // origin.
    mover->GetTransform().SetPosition({1, 0, 0});
    mover->FinalPosition = {4, 0, 0};
    auto* rotator = Make<Rotator>("Rotator");
    rotator->IsLocal = true;
    rotator->FinalLocalRotation = {0, 90, 0};
    auto* scaler = Make<Scaler>("Scaler");
    scaler->FinalScale = {2, 2, 2};
    auto* anchor = Make<AnchorMover>("Anchor");
    auto* rect = anchor->GetGameObject().AddComponent<th::RectTransform>();
    rect->AnchoredPosition = {10, 20};
    anchor->FinalPosition = {50, 20, 0};
    auto* blinker = Make<TextBlinker>("Blinker");
    blinker->Text = blinker->GetGameObject().AddComponent<th::Text>();
    blinker->Initial = th::Color(1, 1, 1, 1);
    blinker->Final = th::Color(1, 0, 0, 1);
    // The list names its element type because the five pointers have different types, from which a
    // plain braced list could not deduce a common base.
    for (AnimatorBase* a : std::initializer_list<AnimatorBase*>{mover, rotator, scaler, anchor, blinker}) {
        a->PlayWhenEnabled = true;
        a->LoopType = th::eLoopType::Yoyo;
        a->GetGameObject().SetActive(true);
    }
    Run(0.5f);
    // These guards make sure the animation is well under way before the reset; otherwise the rest
    // checks could pass on objects that had not moved. Green runs from 1 in Initial to 0 in Final,
    // so a middle value means the blinker is between colours.
    ASSERT_GT(mover->GetTransform().Position().x, 2);
    ASSERT_GT(blinker->Text->Colour.g, 0.2f);
    ASSERT_LT(blinker->Text->Colour.g, 0.8f);

    VelmoraSDKSlim::GameManagerV1::GameManagerBase::OnGameReset.Raise();
    m_Engine.Step(k_Frame); // the blinker's zero-length tween to Initial lands in the next update
    const auto atRest = [&] {
        EXPECT_NEAR(mover->GetTransform().Position().x, 1, 1e-5f);
        // A quaternion and its negative are the same rotation, so the absolute value is compared.
        // No turn gives 1, while the full 90 degrees would give about 0.707.
        EXPECT_NEAR(std::abs(rotator->GetTransform().LocalRotation().w), 1, 1e-5f);
        EXPECT_NEAR(scaler->GetTransform().LocalScale().x, 1, 1e-5f);
        EXPECT_NEAR(rect->AnchoredPosition.x, 10, 1e-4f);
    };
    atRest();
    EXPECT_FALSE(mover->Tween.IsActive());
    EXPECT_FALSE(rotator->Tween.IsActive());
    EXPECT_FALSE(scaler->Tween.IsActive());
    EXPECT_FALSE(anchor->Tween.IsActive());
    EXPECT_NEAR(blinker->Text->Colour.g, 1, 1e-5f); // Initial again...
    EXPECT_TRUE(blinker->Tween.IsActive());         // ...while its colour tween goes on
    Run(0.5f);
    atRest(); // nothing restarted
    // Green has dropped below 1 again, which shows the blinker's tween still changing the colour
    // after the reset.
    EXPECT_LT(blinker->Text->Colour.g, 1);
}

// The first scaler has an Id and the second keeps its default, so one tween carries 7 and the
// other none.
TEST_F(AnimatorsTest, IdsAreGivenUnlessNoIdAndRandomStartTimesDiffer) {
    auto* a = Make<Scaler>("A");
    a->Id = 7;
    a->FinalScale = {2, 2, 2};
    auto* b = Make<Scaler>("B");
    b->FinalScale = {2, 2, 2};
    for (Scaler* s : {a, b}) {
        s->RandomStartTime = true;
        s->GetGameObject().SetActive(true);
        s->StartAnimation();
        // StartAnimation writes the drawn fraction back into StartTime, which is why the field can
        // be read here and compared between the two scalers.
        EXPECT_GE(s->StartTime, 0);
        EXPECT_LE(s->StartTime, 1);
    }
    EXPECT_TRUE(a->Tween.HasId());
    EXPECT_EQ(a->Tween.Id(), 7);
    EXPECT_FALSE(b->Tween.HasId());
    EXPECT_NE(a->StartTime, b->StartTime);
}

// Half of a 1 s scale from 2 to 3 gives 2.5. With the clock stopped, the scaled tween stays at 2
// and the frame independent one still reaches 2.5.
TEST_F(AnimatorsTest, ScalerRunsInItsUpdateKindAndIgnoresTheTimeScaleWhenFrameIndependent) {
    struct Case {
        const char* Name;
        th::eTweenUpdate Kind;
        bool Independent;
        float TimeScale, Expected; // scale after 0.5 s of a linear 2 -> 3 over 1 s
    };
    const Case cases[] = {
        {"every frame, scaled time, clock stopped", th::eTweenUpdate::Normal, false, 0, 2},
        {"every frame, frame independent, clock stopped", th::eTweenUpdate::Normal, true, 0, 2.5f},
        {"every physics step", th::eTweenUpdate::Fixed, false, 1, 2.5f},
    };
    for (const Case& c : cases) {
        auto* s = Make<Scaler>("Scaler");
        s->FinalScale = {3, 3, 3};
        s->UpdateType = c.Kind;
        s->UpdateFrameIndependant = c.Independent;
        // The object's own scale is 1, so reading 2 right after StartAnimation shows that
        // InitialScale was applied before any frame.
        s->SetInitialScaleStart = true;
        s->InitialScale = {2, 2, 2};
        s->GetGameObject().SetActive(true);
        s->StartAnimation();
        EXPECT_FLOAT_EQ(s->GetTransform().LocalScale().x, 2) << c.Name;
        m_Engine.GetTime().TimeScale = c.TimeScale;
        Run(0.5f);
        // The engine is shared by the cases, so the time scale goes back to 1 before the next
        // scaler is made.
        m_Engine.GetTime().TimeScale = 1;
        // The tolerance allows for physics steps that do not line up with the 1/60 s frames: one
        // step of 1/50 s changes this scale by 0.02.
        EXPECT_NEAR(s->GetTransform().LocalScale().x, c.Expected, 0.02f) << c.Name;
        m_Engine.DestroyImmediate(&s->GetGameObject());
    }
}

// The game's motion helpers on the fake clock: TweenPRS entrances, TweenRotate's turns, UITween
// hiding itself, the tall-screen switch and the frame-rate toggle.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/motion/FPSManager.h"
#include "game/motion/IphoneXDiagram.h"
#include "game/motion/SimpleRotatorV2.h"
#include "game/motion/TweenPRS.h"
#include "game/motion/TweenRotate.h"
#include "game/motion/UITween.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/FrameRunner.h"

namespace {
// Runs the motion components on a fake clock that Run advances in frames of 0.01 s. A test creates
// its component on an inactive object, fills in the fields and only then activates it, because
// activation is where a tween takes its starting pose from them. After that it alternates Run with
// checks on the transform, rect, image or overlay that the component drives. The aspect-ratio test
// builds a separate engine for each of its rows, as each row needs its own screen size.
constexpr float k_Frame = 0.01f;

class MotionTest : public ::testing::Test {
protected:
    template <class T> T* Make(const char* i_Name) { return th::test::MakeInactive<T>(m_Engine, i_Name); }
    void Run(float i_Seconds) { th::test::RunFor(m_Engine, i_Seconds, k_Frame); }
    th::Engine m_Engine;
    // Members initialise in the order written, so m_Engine has to stay above these two references,
    // which are obtained by calling AddSystem on it.
    th::TweenSystem& m_Tweens = m_Engine.AddSystem<th::TweenSystem>();
    th::Screen& m_Screen = m_Engine.AddSystem<th::Screen>();
};
} // namespace

TEST_F(MotionTest, TweenPRSDisabledHalfWayKeepsItsPoseWhichBecomesTheNextRest) {
    auto* prs = Make<TweenPRS>("Arrow");
    prs->GetTransform().SetLocalPosition({0, 1, 0});
    prs->TargetPosition = {0, 2, 0};
    prs->DoScale = true;
    prs->TargetScale = {0, 0, 0};
    prs->Durration = 1;
    prs->Loops = 1;
    prs->EaseType = th::eEase::Linear;
    // The start pose is applied during activation itself: the two checks below run before a single
    // frame has passed.
    prs->GetGameObject().SetActive(true);
    th::Transform& t = prs->GetTransform();
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 3); // rest + target
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0);    // the target scale itself
    // Half of a linear second: y goes from 3 towards the rest at 1 and stands at 2, while the
    // scale goes from 0 towards 1 and stands at 0.5.
    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition().y, 2, 1e-3f);
    prs->GetGameObject().SetActive(false);
    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition().y, 2, 1e-3f); // killed, not completed: it stays displaced
    EXPECT_NEAR(t.LocalScale().x, 0.5f, 1e-3f);

    prs->GetGameObject().SetActive(true); // the displaced pose is the new rest
    EXPECT_NEAR(t.LocalPosition().y, 4, 1e-3f);
    // Five frames more than the Durration, so the end is surely reached. The scale comes back to
    // 0.5, the rest taken at the second activation, and not to the original 1.
    Run(1.05f);
    EXPECT_NEAR(t.LocalPosition().y, 2, 1e-3f);
    EXPECT_NEAR(t.LocalScale().x, 0.5f, 1e-3f);
}

TEST_F(MotionTest, TweenPRSRotationTurnsBackTheShortWay) {
    auto* prs = Make<TweenPRS>("Sign");
    prs->DoPosition = false;
    prs->DoRotation = true;
    prs->TargetEuler = {0, 270, 0}; // the short way back is 90 degrees
    prs->Durration = 1;
    prs->Loops = 1;
    prs->EaseType = th::eEase::Linear;
    prs->GetGameObject().SetActive(true);
    Run(0.5f);
    // A yaw of 270 degrees is the same attitude as -90, so halfway back reads 45. Going the long
    // way round would read 135.
    const float half = glm::degrees(glm::angle(prs->GetTransform().LocalRotation()));
    EXPECT_NEAR(half, 45, 0.5f);
}

TEST_F(MotionTest, TweenRotateTurnsOnceEverySpinDurrationAboutTheWorldVertical) {
    auto* spin = Make<TweenRotate>("Fan");
    EXPECT_FLOAT_EQ(spin->SpinDurration, 0.5f);
    spin->SpinDurration = 0.4f; // quarter turns on whole frames of 0.01 s
    spin->GetGameObject().SetActive(true);
    // Yaw taken from the facing: 0 along +z, 90 along +x, in the range -180 to 180. A half turn
    // can read as either end of that range, so its check uses the absolute value.
    const auto yaw = [&] {
        const th::Vector3 f = spin->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    Run(0.09f);
    EXPECT_NEAR(std::abs(spin->GetTransform().Rotation().w), 1, 1e-5f); // waits 0.1 s
    // 0.2 s in all, less the wait of 0.1 s, leaves 0.1 s of a 0.4 s turn, which is 90 degrees.
    Run(0.11f);
    EXPECT_NEAR(yaw(), 90, 1);
    Run(0.1f);
    EXPECT_NEAR(std::abs(yaw()), 180, 1);
    Run(0.2f); // one full turn done, the next begins where it ended
    EXPECT_NEAR(yaw(), 0, 1);
    Run(0.1f);
    EXPECT_NEAR(yaw(), 90, 1);
    EXPECT_NEAR(glm::dot(spin->GetTransform().Up(), th::Vector3(0, 1, 0)), 1, 1e-4f);
    spin->GetGameObject().SetActive(false);
    EXPECT_FALSE(m_Tweens.IsTweening(&spin->GetTransform()));
}

TEST_F(MotionTest, UITweenWithOneLoopHidesAtTheFirstOfItsTweensToEnd) {
    m_Screen.Width = 400;
    m_Screen.Height = 800;
    auto* ui = Make<UITween>("Banner");
    auto* rect = ui->GetGameObject().AddComponent<th::RectTransform>();
    rect->AnchoredPosition = {10, 20};
    auto* image = ui->GetGameObject().AddComponent<th::Image>();
    ui->DoScale = true;
    ui->DoColor = true;
    ui->DisableOnComplete = true;
    // Fractions of the screen, added to the anchored position: 10 + 0.5 x 400 = 210 and 20 - 0.25
    // x 800 = -180.
    ui->StartPosition = {0.5f, -0.25f, 0};
    ui->StartColor = th::Color(1, 1, 1, 0);
    ui->Durration = 0.5f;
    ui->GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.x, 210); // half the screen's width away
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.y, -180);
    EXPECT_FLOAT_EQ(ui->GetTransform().LocalScale().x, 0.1f);
    EXPECT_FLOAT_EQ(image->Colour.a, 0);
    Run(0.25f);
    EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
    // 0.49 s in all, just short of the Durration; the next 0.02 s carries the clock past it.
    Run(0.24f);
    EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
    Run(0.02f);
    EXPECT_FALSE(ui->GetGameObject().ActiveSelf());
    // Hiding at the first tween to end must not strand the others: position, scale and alpha all
    // read their rest values although the object is already inactive.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(ui->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(image->Colour.a, 1);
    EXPECT_FALSE(m_Tweens.IsTweening(&ui->GetTransform())); // hiding kills the element's tweens
}

TEST_F(MotionTest, TallScreenOverlayFollowsTheRoundedAspectRatio) {
    struct Case {
        int Width, Height;
        // Set on the component and compared with height / width after rounding, so a value 0.01
        // off leaves the overlay disabled.
        float Ratio;
        bool Enabled;
    };
    const Case cases[] = {
        {1125, 2436, 2.17f, true},                             // 2.1653... rounds to 2.17
        {1125, 2436, 2.16f, false}, {1080, 1920, 1.78f, true}, // 1.7777...
        {1080, 1920, 1.77f, false}, {800, 1700, 2.12f, true},  // exactly 2.125: the even neighbour, 2.12
        {800, 1700, 2.13f, false},
    };
    for (const Case& c : cases) {
        th::Engine e;
        auto& screen = e.AddSystem<th::Screen>();
        screen.Width = c.Width;
        screen.Height = c.Height;
        th::GameObject* host = e.CreateObject("Notch");
        host->SetActive(false);
        auto* canvas = e.CreateObject("Overlay", host)->AddComponent<th::Canvas>();
        host->AddComponent<IphoneXDiagram>()->IphoneXAspectRatio = c.Ratio;
        host->SetActive(true);
        e.Step(1.f / 60);
        EXPECT_EQ(canvas->Enabled(), c.Enabled) << c.Width << "x" << c.Height << " for " << c.Ratio;
    }
    // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 hundredths goes to 12 and
    // 37.5 goes to 38. Rounding halves up would give 0.13 for the first.
    EXPECT_DOUBLE_EQ(IphoneXDiagram::RoundTwoDecimals(0.125), 0.12);
    EXPECT_DOUBLE_EQ(IphoneXDiagram::RoundTwoDecimals(0.375), 0.38);
}

TEST_F(MotionTest, FrameRateToggleAndTheEveryFrameRotator) {
    auto* fps = Make<FPSManager>("FPS");
    auto* button = m_Engine.CreateObject("Toggle")->AddComponent<th::Button>();
    th::GameObject* overlay = m_Engine.CreateObject("Overlay");
    fps->ToggleButton = button;
    fps->FPSObject = overlay;
    fps->GetGameObject().SetActive(true);
    button->Click();
    EXPECT_FALSE(overlay->ActiveSelf());
    button->Click();
    EXPECT_TRUE(overlay->ActiveSelf());
    m_Engine.DestroyImmediate(&fps->GetGameObject());
    // The overlay is showing at this point, so a listener left behind on the button would hide it
    // and fail the check.
    button->Click(); // the destroyed toggle no longer listens
    EXPECT_TRUE(overlay->ActiveSelf());

    auto* rotator = Make<SimpleRotatorV2>("Sign");
    rotator->Speed = 3;
    rotator->RotationVector = {0, 0, 10};
    rotator->GetGameObject().SetActive(true);
    // Speed 3 times 10 is 30 degrees a second. If the turn were applied per frame without the
    // frame time, 100 frames would add up to 3000 degrees, which reads as 120.
    Run(1);
    EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 30, 0.1f);
}

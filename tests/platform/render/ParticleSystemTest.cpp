/*
 * Drives particle systems through emission, ageing, looping and pausing, and checks counts, motion
 * and clock rules. The fixture owns one engine and a first system; a test sets fields, calls Play
 * and advances the engine in fixed steps, so expected counts follow from burst plus rate times
 * time. Simulate is the other way to move time: it advances a system and its children directly and
 * leaves them paused, so engine steps pass them by until Play.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace th;

namespace {

constexpr float k_Dt = 0.05f;

struct Particles : testing::Test {
    Engine e;
    ParticleSystem* ps = MakeSystem("Fx");

    // Lifetime and duration are set to 100 s, far beyond what the tests run, so no particle dies
    // and no cycle ends unless a test shortens them.
    ParticleSystem* MakeSystem(const char* i_Name, GameObject* i_Parent = nullptr) {
        auto* p = e.CreateObject(i_Name, i_Parent)->AddComponent<ParticleSystem>();
        p->StartLifetime = 100;
        p->Duration = 100;
        return p;
    }
    // Rounds to whole steps because the float quotient may fall just under an integer; Run(1)
    // makes 20 steps of 0.05 s.
    void Run(float i_Seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(i_Seconds / k_Dt)); i < n; ++i) e.Step(k_Dt);
    }
};

} // namespace

TEST_F(Particles, BurstAndRateOnTheEngineClock) {
    ps->BurstCount = 7;
    ps->RateOverTime = 10;
    e.Step(k_Dt);
    EXPECT_EQ(ps->ParticleCount(), 0) << "nothing before Play";
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // A step of zero length adds nothing from the rate, so exactly the 7 burst particles appear.
    e.Step(0);
    EXPECT_EQ(ps->ParticleCount(), 7) << "the burst comes at time 0";
    Run(1);
    EXPECT_NEAR(ps->ParticleCount(), 17, 1);
    EXPECT_NEAR(ps->PlaybackTime(), 1, 1e-3f);
}

TEST_F(Particles, StopLetsLiveParticlesAgeOutAndClearRemovesThem) {
    ps->RateOverTime = 20;
    ps->StartLifetime = 0.5f;
    ps->Play();
    Run(1);
    const int live = ps->ParticleCount();
    EXPECT_NEAR(live, 10, 1) << "lifetime 0.5 s at 20/s";
    ps->Stop();
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_TRUE(ps->IsAlive());
    // Ages are spread over 0 to 0.5 s, so 0.2 s without emission removes some of the particles but
    // not all.
    Run(0.2f);
    EXPECT_LT(ps->ParticleCount(), live);
    EXPECT_GT(ps->ParticleCount(), 0);
    // With the 0.2 s above this makes 0.7 s since Stop, longer than the 0.5 s lifetime.
    Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Run(0.2f);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "Clear keeps the state";
    ps->Play();
    Run(0.2f);
    ps->Stop(true, true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, PlayAfterStopRestartsTheCycleAtTimeZero) {
    ps->BurstCount = 3;
    ps->Play();
    Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Play();
    Run(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 3) << "Play while playing changes nothing";
    ps->Stop();
    ps->Play();
    EXPECT_EQ(ps->PlaybackTime(), 0);
    e.Step(0);
    EXPECT_EQ(ps->ParticleCount(), 6) << "a new burst beside the particles still alive";
}

TEST_F(Particles, LoopingRepeatsTheBurstAndAOneShotEndsByItself) {
    ps->Looping = true;
    ps->Duration = 1;
    ps->BurstCount = 5;
    ps->Play();
    // Bursts fall at 0, 1 and 2 s, and with the 100 s lifetime all 3 * 5 = 15 particles are still
    // there.
    Run(2.5f);
    EXPECT_EQ(ps->ParticleCount(), 15);

    ParticleSystem* once = MakeSystem("Once");
    once->Duration = 1;
    once->RateOverTime = 10;
    once->StartLifetime = 0.5f;
    once->Play();
    // Emission lasts 1 s but the last particles live up to 0.5 s longer, so the system still
    // counts as playing here.
    Run(1);
    EXPECT_TRUE(once->IsPlaying());
    Run(1);
    EXPECT_EQ(once->ParticleCount(), 0);
    EXPECT_TRUE(once->IsStopped()) << "the cycle ended and every particle died";
}

TEST_F(Particles, SimulateWithChildrenRestartsAdvancesAndPauses) {
    ParticleSystem* child = MakeSystem("Child", &ps->GetGameObject());
    for (ParticleSystem* p : {ps, child}) {
        p->RateOverTime = 10;
        p->BurstCount = 2;
    }
    ps->Play();
    Run(0.3f);
    // Simulate restarts by default: the 0.3 s already played is dropped, giving time 1 and 2 + 10
    // * 1 = 12 particles.
    ps->Simulate(1);
    for (ParticleSystem* p : {ps, child}) {
        EXPECT_TRUE(p->IsPaused());
        EXPECT_NEAR(p->PlaybackTime(), 1, 1e-4f);
        EXPECT_NEAR(p->ParticleCount(), 12, 1);
    }
    const int before = child->ParticleCount();
    Run(0.5f);
    EXPECT_EQ(child->ParticleCount(), before) << "a paused system ignores the clock";

    // Driving in fixed steps without restart matches one long restart.
    ps->Simulate(0, true, true);
    EXPECT_EQ(child->ParticleCount(), 2);
    for (int i = 0; i < 50; ++i) ps->Simulate(0.02f, true, false);
    EXPECT_NEAR(child->PlaybackTime(), 1, 1e-3f);
    EXPECT_NEAR(child->ParticleCount(), 12, 1);

    ps->Stop(false);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_TRUE(child->IsPaused()) << "without children only the system itself stops";
    ps->Play();
    EXPECT_TRUE(child->IsPlaying()) << "Play resumes a paused child";
}

TEST_F(Particles, RestartsAreDeterministic) {
    ps->BurstCount = 20;
    ps->StartSpeed = 3;
    ps->Shape = EmitterShape::eSphere;
    ps->Simulate(0.4f);
    // Copied by value, since the second Simulate rebuilds the system's own list. The positions are
    // then compared exactly, without a tolerance.
    const std::vector<Particle> first = ps->Particles();
    ps->Simulate(0.4f);
    ASSERT_EQ(ps->Particles().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ps->Particles()[i].Position, first[i].Position);
}

TEST_F(Particles, MotionGravityColourAndSizeOverLife) {
    ps->BurstCount = 1;
    ps->StartSpeed = 2;
    ps->ConeAngle = 0;
    ps->GravityModifier = 1;
    ps->StartLifetime = 2;
    ps->StartColor = Color(1, 0, 0, 1);
    ps->EndColor = Color(0, 0, 1, 0);
    ps->StartSize = 1;
    ps->EndSizeFactor = 3;
    ps->GetTransform().SetPosition({1, 0, 0});
    ps->Play();
    Run(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.Position.x, 1, 1e-4f);
    // Speed 2 for 1 s less 9.81 / 2 gives about -2.9. The wide tolerance leaves room for the error
    // of 0.05 s integration steps, about 0.25.
    EXPECT_NEAR(p.Position.y, 2.f - 9.81f / 2, 0.3f) << "launched up the cone axis, pulled down by gravity";
    // At 1 s of a 2 s life everything is halfway: red 1 to 0 gives 0.5, and size 1 to 3 gives 2.
    EXPECT_NEAR(p.Color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.Color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.Size, 2, 0.02f);
}

TEST_F(Particles, CapsAndTheClockRules) {
    ps->MaxParticles = 4;
    ps->BurstCount = 10;
    ps->Play();
    e.Step(k_Dt);
    EXPECT_EQ(ps->ParticleCount(), 4);

    ParticleSystem* idle = MakeSystem("Idle");
    idle->RateOverTime = 10;
    idle->Play();
    idle->GetGameObject().SetActive(false);
    Run(1);
    EXPECT_EQ(idle->PlaybackTime(), 0) << "an inactive system does not advance";
    idle->GetGameObject().SetActive(true);
    e.GetTime().TimeScale = 0;
    Run(1);
    EXPECT_EQ(idle->PlaybackTime(), 0) << "a frozen game clock freezes it";
}

TEST_F(Particles, PlayOnAwakeStartsWhenEnabled) {
    GameObject* o = e.CreateObject("Auto");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->PlayOnAwake = true;
    p->BurstCount = 2;
    EXPECT_FALSE(p->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    e.Step(k_Dt);
    EXPECT_EQ(p->ParticleCount(), 2);
}

TEST_F(Particles, ShorteningTheCycleMidwayNeitherFloodsNorStalls) {
    ps->Looping = true;
    ps->Duration = 2;
    ps->RateOverTime = 60;
    ps->Play();
    Run(1.5f);
    const int before = ps->ParticleCount();
    ps->Duration = 1; // the cycle is now already past its end
    // Playback stood at 1.5 s of a cycle now 1 s long. One frame may add only 60 * 0.05 = 3
    // particles; counting the 0.5 s overshoot as well would add 30 more.
    e.Step(k_Dt);
    EXPECT_NEAR(ps->ParticleCount() - before, 60 * k_Dt, 1) << "one frame's worth, not the overshoot's";
    EXPECT_LT(ps->PlaybackTime(), 1);
    Run(1);
    EXPECT_NEAR(ps->ParticleCount() - before, 60 * (1 + k_Dt), 2);
}

// The constant rotator in each loop, the two UV panners and the physics-time particles.
#include <gtest/gtest.h>

#include "kit/motion/FixedTimeParticles.h"
#include "kit/motion/SimpleRotator.h"
#include "kit/motion/UVPanner.h"
#include "kit/motion/UVPannerPerformance.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace {
using namespace VelmoraSDKSlim;

// Fifty such frames make one second, so a rate per second shows directly after 50 steps.
constexpr float k_HelperFrame = 1.f / 50; // one physics step per frame

// Leaves the object inactive, so that a test can add its panner and fill in the fields before
// SetActive(true) starts the components with them.
th::GameObject* Plane(th::Engine& e) {
    th::GameObject* o = e.CreateObject("Belt");
    o->SetActive(false);
    o->AddComponent<th::MeshRenderer>()->Primitive = th::PrimitiveKind::ePlane;
    o->AddComponent<th::MeshFilter>();
    return o;
}

float YawOf(const th::Transform& i_T) { return i_T.LocalEulerAngles().y; }
} // namespace

// Each update type gets an engine of its own, so no turn carries over. The total is the same in
// all three loops: 15 degrees times speed 2 for one second is 30, and the tolerance takes up the
// rounding of 50 small turns.
TEST(SimpleRotatorTest, TurnsByVectorTimesSpeedPerSecondInTheLoopItNames) {
    for (eUpdateType kind : {eUpdateType::EveryFrame, eUpdateType::PhysicsStep, eUpdateType::AfterFrame}) {
        th::Engine e;
        auto* r = e.CreateObject("Sign")->AddComponent<SimpleRotator>();
        r->UpdateType = kind;
        r->Speed = 2;
        r->RotationVector = {0, 15, 0};
        for (int i = 0; i < 50; ++i) e.Step(k_HelperFrame); // one second
        EXPECT_NEAR(YawOf(r->GetTransform()), 30, 0.05f) << static_cast<int>(kind);
    }
}

TEST(UVPannerTest, ScalesItsOwnCopyOfTheUVsThenScrollsThemEveryFrame) {
    th::Engine e;
    th::GameObject* belt = Plane(e);
    auto* panner = belt->AddComponent<UVPanner>();
    panner->UVScale = {2, 3};
    panner->UVPanDirection = {1, 0};
    panner->AnimationSpeed = 0.4f;
    belt->SetActive(true);
    th::MeshFilter* filter = belt->GetComponent<th::MeshFilter>();
    const th::Mesh& plane = *th::Mesh::Primitive(th::PrimitiveKind::ePlane);
    const th::Mesh& own = filter->GetMesh();
    ASSERT_NE(&own, &plane);
    for (std::size_t i = 0; i < own.Uvs.size(); ++i)
        EXPECT_EQ(own.Uvs[i], plane.Uvs[i] * th::Vector2(2, 3)) << i;
    // Read after activation, so the scaling at the start is not counted: from here each of the 25
    // frames must raise the version by exactly one.
    const std::uint32_t version = own.Version;
    for (int i = 0; i < 25; ++i) e.Step(k_HelperFrame); // half a second: +0.2 along u
    // The scroll is 25 frames * 0.02 s * 0.4 = 0.2 and is added after the scaling. Scaled along
    // with the UVs it would come to 0.4.
    for (std::size_t i = 0; i < own.Uvs.size(); ++i) {
        EXPECT_NEAR(own.Uvs[i].x, plane.Uvs[i].x * 2 + 0.2f, 1e-4f) << i;
        EXPECT_NEAR(own.Uvs[i].y, plane.Uvs[i].y * 3, 1e-6f) << i;
    }
    EXPECT_EQ(own.Version, version + 25);
    EXPECT_EQ(plane.Uvs[1], th::Vector2(1, 0)); // the shared primitive is untouched
}

TEST(UVPannerTest, ThePerformanceFormMovesTheMaterialOffsetAFrameLate) {
    th::Engine e;
    th::GameObject* belt = Plane(e);
    auto* panner = belt->AddComponent<UVPannerPerformance>();
    panner->AnimationDir = {0, 1};
    panner->AnimationSpeed = 5;
    panner->TextureName = "_DetailTex"; // a material has one texture: it scrolls whatever the name
    belt->SetActive(true);
    // Held by reference, so the checks below see what the panner writes in later steps.
    th::Material& material = belt->GetComponent<th::MeshRenderer>()->GetMaterial();
    // The first step writes the offset as it stood, still zero, and then advances it by 5 * 0.02 =
    // 0.1. The second step brings that 0.1 to the material.
    e.Step(k_HelperFrame);
    EXPECT_EQ(material.TextureOffset, th::Vector2(0, 0));
    EXPECT_NEAR(panner->TextureOffset().y, 0.1f, 1e-6f);
    e.Step(k_HelperFrame);
    EXPECT_NEAR(material.TextureOffset.y, 0.1f, 1e-6f);
}

TEST(FixedTimeParticlesTest, RunsInPhysicsTimeFromARestartAndFreezesWhenStopped) {
    th::Engine e;
    th::GameObject* o = e.CreateObject("Spray");
    auto* fx = o->AddComponent<th::ParticleSystem>();
    fx->RateOverTime = 100;
    fx->Looping = true;
    auto* runner = o->AddComponent<FixedTimeParticles>();
    // The system exists for ten frames before Play, so the zero playback time after it shows that
    // Play starts over.
    for (int i = 0; i < 10; ++i) e.Step(k_HelperFrame);
    runner->Play();
    EXPECT_TRUE(runner->playing);
    EXPECT_FLOAT_EQ(fx->PlaybackTime(), 0);
    for (int i = 0; i < 10; ++i) e.Step(k_HelperFrame);
    EXPECT_NEAR(fx->PlaybackTime(), 0.2f, 1e-4f);
    const int particles = fx->ParticleCount();
    EXPECT_GT(particles, 0);
    e.GetTime().TimeScale = 0; // no physics steps: the effect waits
    for (int i = 0; i < 10; ++i) e.Step(k_HelperFrame);
    EXPECT_NEAR(fx->PlaybackTime(), 0.2f, 1e-4f);
    // The clock runs again before Stop, so the standstill that follows comes from Stop and not
    // from the halted time.
    e.GetTime().TimeScale = 1;
    runner->Stop();
    for (int i = 0; i < 10; ++i) e.Step(k_HelperFrame);
    EXPECT_NEAR(fx->PlaybackTime(), 0.2f, 1e-4f);
    EXPECT_EQ(fx->ParticleCount(), particles); // frozen where it was
}

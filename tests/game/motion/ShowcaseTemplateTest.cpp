// The showcase template, as a level would carry it: a bomb throwing crates, a crate that bursts
// as the cleaner walks up, and the motion helpers as set dressing, all copied from the file and
// run on the fake clock.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/explosives/ProximityExploder.h"
#include "kit/KitTypes.h"
#include "kit/explosives/TriggerCheckBase.h"
#include "kit/motion/FixedTimeParticles.h"
#include "kit/motion/UVPannerPerformance.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {
constexpr float k_ShowcaseFrame = 1.f / 60;
} // namespace

TEST(ShowcaseTemplateTest, EveryHelperWorksInACopiedTemplate) {
    th::RegisterPlatformTypes();
    VelmoraSDKSlim::RegisterKitTypes();
    RegisterGameTypes();
    th::Engine e;
    e.AddSystem<th::TweenSystem>();
    th::GameObject* level = th::Instantiate(th::AssetDatabase::Of(e).LoadTemplate("templates/Showcase.json"));
    const auto at = [&](const char* i_Path) {
        th::GameObject* o = level->FindPath(i_Path);
        EXPECT_NE(o, nullptr) << i_Path;
        return o;
    };
    th::GameObject* crate = at("Crate 1");
    const th::Vector3 crateStart = crate->GetTransform().Position();
    auto* spray = at("Spray")->GetComponent<VelmoraSDKSlim::FixedTimeParticles>();
    spray->Play();
    const th::Vector2 beltUv = at("Conveyor")->GetComponent<th::MeshFilter>()->GetMesh().Uvs[1];

    for (int i = 0; i < 66; ++i) e.Step(k_ShowcaseFrame); // the bomb goes off at 1 s
    EXPECT_FALSE(at("Bomb/Model")->ActiveSelf());
    EXPECT_GT(at("Bomb/Blast")->GetComponent<th::ParticleSystem>()->ParticleCount(), 0);
    for (int i = 66; i < 180; ++i) e.Step(k_ShowcaseFrame); // three seconds in all

    // The bomb threw its crates.
    EXPECT_GT(glm::length(crate->GetTransform().Position() - crateStart), 0.5f);
    // The cleaner walked up to the crate, which burst.
    EXPECT_TRUE(at("Exploding Crate")->GetComponent<ProximityExploder>()->HasExploded());
    EXPECT_FALSE(at("Exploding Crate/Model")->ActiveSelf());
    th::GameObject* broken = at("Exploding Crate/Exploded Model");
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_FALSE(broken->Child(0)->GetComponent<th::Rigidbody>()->IsKinematic());
    // Set dressing: the sign turned 270 degrees, the arrow bobs, the belt and the puddle scroll,
    // the fan spins, the drop-in box landed, the ball's zone is active, the spray runs.
    const th::Vector3 f = at("Sign")->GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), -90, 1);
    const float arrowY = at("Arrow")->GetTransform().Position().y;
    EXPECT_GE(arrowY, 1.2f - 1e-3f);
    EXPECT_LE(arrowY, 1.6f + 1e-3f);
    EXPECT_NEAR(at("Conveyor")->GetComponent<th::MeshFilter>()->GetMesh().Uvs[1].x, beltUv.x + 1.5f, 0.02f);
    EXPECT_GT(at("Puddle")->GetComponent<VelmoraSDKSlim::UVPannerPerformance>()->TextureOffset().y, 0.4f);
    EXPECT_GT(std::abs(at("Fan")->GetTransform().Rotation().y), 0.01f);
    EXPECT_NEAR(at("Drop-in Box")->GetTransform().Position().y, 0.4f, 1e-3f);
    EXPECT_TRUE(at("Zone")->GetComponent<VelmoraSDKSlim::TriggerCheckBase>()->IsActive);
    EXPECT_GT(at("Spray")->GetComponent<th::ParticleSystem>()->ParticleCount(), 10);
}

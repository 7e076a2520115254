// The bomb in a level: armed when enabled, blowing 1 s later by default whoever is near, with the
// same impulse along each body's direction from the bomb.
#include "game/explosives/Bomb.h"

#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTypes.h"

namespace {
constexpr float k_Step = 0.02f;

class BombTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::RegisterPhysicsTypes();
        th::RegisterRenderTypes();
        th::TypeRegistry::Instance().RegisterComponent<Bomb>("Bomb");
    }
    // A level template: the bomb with its model and effect, and bodies at the given offsets.
    th::GameObject* PlaceLevel(const std::vector<th::Vector3>& i_Bodies, float i_Mass = 2) {
        auto root = m_Engine.CreateDetachedObject("Level");
        th::GameObject* bomb = m_Engine.CreateObject("Bomb", root.get());
        bomb->GetTransform().SetLocalPosition({1, 0.5f, 1});
        m_Model = m_Engine.CreateObject("Model", bomb);
        m_Fx = m_Engine.CreateObject("Blast", bomb)->AddComponent<th::ParticleSystem>();
        m_Bomb = bomb->AddComponent<Bomb>();
        m_Bomb->TheBomb = m_Model;
        m_Bomb->ExplosionFx = m_Fx;
        for (const th::Vector3& at : i_Bodies) {
            th::GameObject* o = m_Engine.CreateObject("Crate", root.get());
            o->GetTransform().SetLocalPosition(th::Vector3(1, 0.5f, 1) + at);
            o->AddComponent<th::SphereCollider>()->SetRadius(0.1f);
            auto* rb = o->AddComponent<th::Rigidbody>();
            rb->SetMass(i_Mass);
            rb->SetUseGravity(false);
            m_Bomb->RigidBodies.emplace_back(rb);
        }
        th::Template level;
        level.SetRoot(std::move(root));
        th::GameObject* copy = th::Instantiate(level); // as a level load does
        th::GameObject* bombCopy = copy->FindChild("Bomb");
        m_Bomb = bombCopy->GetComponent<Bomb>();
        m_Model = bombCopy->FindChild("Model");
        m_Fx = bombCopy->FindChild("Blast")->GetComponent<th::ParticleSystem>();
        return copy;
    }
    // Steps until the blast (the model hidden); returns the game time it happened at.
    double RunToBlast() {
        for (int i = 0; i < 500 && m_Model->ActiveSelf(); ++i) m_Engine.Step(k_Step);
        return m_Engine.GetTime().GameTime;
    }
    th::Engine m_Engine;
    Bomb* m_Bomb = nullptr;
    th::GameObject* m_Model = nullptr;
    th::ParticleSystem* m_Fx = nullptr;
};
} // namespace

TEST_F(BombTest, GoesOffOneSecondAfterTheLevelAppearsAndThrowsEachBodyTheSame) {
    th::GameObject* level = PlaceLevel({{3, 0, 0}, {0, 0, -0.5f}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(m_Bomb->ExplodeDelay, 1);
    EXPECT_FLOAT_EQ(m_Bomb->ExplosionForce, 100);
    const double at = RunToBlast();
    EXPECT_NEAR(at, 1.0, k_Step + 1e-6);
    EXPECT_FALSE(m_Model->ActiveSelf());
    EXPECT_TRUE(m_Fx->IsPlaying());
    // Impulse 100 on 2 kg: 50 m/s away from the bomb, near or far; none for the body on top of it.
    const auto velocity = [&](std::size_t i) { return m_Bomb->RigidBodies[i]->Velocity(); };
    EXPECT_NEAR(velocity(0).x, 50, 1e-3f);
    EXPECT_NEAR(velocity(1).z, -50, 1e-3f);
    EXPECT_NEAR(glm::length(velocity(1)), 50, 1e-3f);
    EXPECT_NEAR(glm::length(velocity(2)), 0, 1e-6f);

    // Enabled again, it is armed again.
    m_Model->SetActive(true);
    level->SetActive(false);
    level->SetActive(true);
    const double again = m_Engine.GetTime().GameTime;
    EXPECT_NEAR(RunToBlast() - again, 1.0, k_Step + 1e-6);
}

TEST_F(BombTest, WithNoBodiesItStillPlaysItsBlastAndHidesItsModel) {
    PlaceLevel({});
    m_Bomb->ExplodeDelay = 0.5f;
    RunToBlast();
    EXPECT_TRUE(m_Fx->IsPlaying());
    EXPECT_FALSE(m_Model->ActiveSelf());
}

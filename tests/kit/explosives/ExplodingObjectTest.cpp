// The exploding object: finding its two models, gathering the pieces, the six draws per piece in
// their order, and every Explode putting the pieces back at rest before throwing them.
#include "kit/explosives/ExplodingObjectBase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace {
using namespace VelmoraSDKSlim;

constexpr float k_Step = 0.02f;

class ExplodingObjectTest : public ::testing::Test {
protected:
    // Crate > Body > Model, and Crate > Exploded Model with three pieces (the last has a body).
    ExplodingObjectBase* Build() {
        th::GameObject* crate = m_Engine.CreateObject("Crate");
        crate->SetActive(false);
        crate->GetTransform().SetPosition({0, 1, 0});
        m_Model = m_Engine.CreateObject("Model", m_Engine.CreateObject("Body", crate));
        m_Broken = m_Engine.CreateObject("Exploded Model", crate);
        for (int i = 0; i < 3; ++i) {
            th::GameObject* piece = m_Engine.CreateObject("Piece" + std::to_string(i), m_Broken);
            piece->GetTransform().SetLocalPosition({static_cast<float>(i) - 1, 0, 0});
            piece->AddComponent<th::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        }
        m_Broken->Child(2)->AddComponent<th::Rigidbody>();
        auto* e = crate->AddComponent<ExplodingObjectBase>();
        e->ExplosionForceRange = {4, 6};
        e->ExplosionUpModifierRange = {0, 0.5f};
        e->HorizontalForce = 1;
        e->Torque = 2;
        return e;
    }
    th::Engine m_Engine;
    th::GameObject* m_Model = nullptr;
    th::GameObject* m_Broken = nullptr;
};
} // namespace

TEST_F(ExplodingObjectTest, SetRefsFindsBothModelsAndGathersKinematicPiecesInChildOrder) {
    ExplodingObjectBase* e = Build();
    e->SetRefs();
    EXPECT_EQ(e->Model.Get(), m_Model); // found below "Body", depth first
    EXPECT_EQ(e->ExplodedModel.Get(), m_Broken);
    ASSERT_EQ(e->ExplodedModelPieces.size(), 3u);
    EXPECT_EQ(e->ExplodedModelPieces[2].Get(), m_Broken->Child(2)->GetComponent<th::Rigidbody>()); // kept
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(e->ExplodedModelPieces[i]->IsKinematic());
        EXPECT_EQ(e->ExplodedModelPiecesPos[i], th::Vector3(static_cast<float>(i) - 1, 0, 0));
    }
    e->SetRefs(); // again: the lists are rebuilt, not appended to
    EXPECT_EQ(e->ExplodedModelPieces.size(), 3u);

    e->GetGameObject().SetActive(true); // creation: intact model shown, broken one hidden
    EXPECT_TRUE(m_Model->ActiveSelf());
    EXPECT_FALSE(m_Broken->ActiveSelf());
}

TEST_F(ExplodingObjectTest, ExplodeDrawsSixNumbersPerPieceInOrderAndPushesFromTheCentre) {
    ExplodingObjectBase* e = Build();
    e->Model = m_Model;
    e->ExplodedModel = m_Broken;
    std::vector<std::pair<float, float>> draws;
    e->RandomRange = [&](float i_Min, float i_Max) {
        draws.emplace_back(i_Min, i_Max);
        return i_Max; // the top of every range
    };
    e->GetGameObject().SetActive(true); // gathers at creation
    for (int i = 0; i < 10; ++i) m_Engine.Step(k_Step);
    e->Explode({0, 0.5f, 0});
    EXPECT_FALSE(m_Model->ActiveSelf());
    EXPECT_TRUE(m_Broken->ActiveSelf());
    const std::vector<std::pair<float, float>> perPiece = {{4, 6},  {0, 0.5f}, {-1, 1},
                                                           {-2, 2}, {-2, 2},   {-2, 2}};
    ASSERT_EQ(draws.size(), 18u);
    for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i], perPiece[i % 6]) << i;

    // Piece 1 sits right above the centre: the blast (6, lowered by 0.5 for the push) goes straight
    // up, plus the sideways impulse of 1 along world right; the body has 1 kg.
    th::Rigidbody* middle = e->ExplodedModelPieces[1].Get();
    EXPECT_FALSE(middle->IsKinematic());
    const th::Vector3 v = middle->Velocity();
    EXPECT_NEAR(v.x, 1, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    EXPECT_GT(v.y, 0);
    EXPECT_GT(glm::length(middle->AngularVelocity()), 0);
    // Piece 0 is to the left of the centre: pushed left and up.
    EXPECT_LT(e->ExplodedModelPieces[0]->Velocity().x, 0);
}

TEST_F(ExplodingObjectTest, ExplodeAgainPutsEveryPieceBackAtRestBeforeThrowingIt) {
    ExplodingObjectBase* e = Build();
    e->SetRefs();
    e->GetGameObject().SetActive(true);
    e->Explode({0, 0.5f, 0});
    for (int i = 0; i < 50; ++i) m_Engine.Step(k_Step); // the pieces fly and fall
    th::Rigidbody* piece = e->ExplodedModelPieces[0].Get();
    ASSERT_GT(glm::length(piece->Position() - th::Vector3(-1, 1, 0)), 1);

    e->ResetObject();
    EXPECT_TRUE(m_Model->ActiveSelf());
    EXPECT_FALSE(m_Broken->ActiveSelf());
    e->RandomRange = [](float, float) { return 0.f; }; // no push: only the return to rest shows
    e->Explode({0, -5, 0});
    for (std::size_t i = 0; i < 3; ++i) {
        th::Rigidbody* p = e->ExplodedModelPieces[i].Get();
        const th::Vector3 rest = th::Vector3(static_cast<float>(i) - 1, 1, 0);
        EXPECT_NEAR(glm::length(p->Position() - rest), 0, 1e-4f) << i; // the body too, not only its transform
        EXPECT_NEAR(glm::length(p->GetTransform().Position() - rest), 0, 1e-4f) << i;
        EXPECT_NEAR(glm::length(p->Velocity()), 0, 1e-4f) << i;
        EXPECT_NEAR(std::abs(p->GetTransform().LocalRotation().w), 1, 1e-5f) << i;
    }

    e->GetGameObject().SetActive(false); // disabling returns it to the intact model
    EXPECT_TRUE(m_Model->ActiveSelf());
    EXPECT_FALSE(m_Broken->ActiveSelf());
}

TEST_F(ExplodingObjectTest, WithoutItsModelsCreationAndExplodeDoNothing) {
    ExplodingObjectBase* e = Build();
    e->GetGameObject().SetActive(true);
    EXPECT_TRUE(e->ExplodedModelPieces.empty());
    EXPECT_TRUE(m_Broken->ActiveSelf()); // untouched
    e->Explode({0, 0, 0});
    EXPECT_TRUE(m_Model->ActiveSelf());
}

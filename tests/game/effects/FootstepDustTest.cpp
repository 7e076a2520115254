// Dust puffs from the pool under a running cleaner: one every step's distance, none when slow,
// each back in the pool after its lifetime, and no new objects once the pool holds enough.
#include "game/effects/FootstepDust.h"

#include <gtest/gtest.h>

#include "game/effects/GameEffectsTypes.h"
#include "game/effects/PooledEffect.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/pool/PoolManager.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace {
using namespace VelmoraSDKSlim;

constexpr float k_Frame = 1.f / 60;

class FootstepDustTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::RegisterPlatformTypes();
        RegisterGameEffectsTypes();
        th::GameObject* host = m_Engine.CreateObject("Pool");
        host->SetActive(false);
        m_Pool = host->AddComponent<PoolManager>();
        PoolConfig config;
        config.Template = &th::AssetDatabase::Of(m_Engine).LoadTemplate("templates/fx/DustPuff.json");
        config.InitialQuantity = 4;
        m_Pool->PoolItemsDefinition[ePoolType::PerProject] = config;
        host->SetActive(true);
        m_Dust = m_Engine.CreateObject("Dust")->AddComponent<FootstepDust>();
        m_Cleaner = m_Engine.CreateObject("Cleaner");
        m_Cleaner->SetTag("Player");
        m_Cleaner->GetTransform().SetPosition({0, 0.9f, 0});
    }
    // Moves the cleaner along x at i_Speed for i_Seconds, a frame at a time.
    void Run(float i_Speed, float i_Seconds) {
        for (int i = 0; i < static_cast<int>(i_Seconds / k_Frame + 0.5f); ++i) {
            m_Cleaner->GetTransform().Translate({i_Speed * k_Frame, 0, 0});
            m_Engine.Step(k_Frame);
        }
    }
    std::size_t PoolObjects() const { return m_Engine.FindObject("PerProject")->ChildCount(); }
    std::size_t Out() const { return m_Pool->ActiveObjects.At(ePoolType::PerProject).List.size(); }

    th::Engine m_Engine;
    PoolManager* m_Pool = nullptr;
    FootstepDust* m_Dust = nullptr;
    th::GameObject* m_Cleaner = nullptr;
};
} // namespace

TEST_F(FootstepDustTest, RunningSetsDownAPuffEveryStepAndThePoolTakesEachBack) {
    m_Engine.Step(k_Frame); // the dust finds the cleaner
    Run(2, 0.36f);          // 0.72 m: one puff
    EXPECT_EQ(m_Dust->PuffCount(), 1);
    ASSERT_EQ(Out(), 1u);
    th::GameObject* puff = m_Pool->ActiveObjects.At(ePoolType::PerProject).List[0].Get();
    EXPECT_NEAR(puff->GetTransform().Position().y, 0, 1e-5f); // at the feet
    EXPECT_NEAR(puff->GetTransform().Position().x, 0.7f, 0.05f);
    EXPECT_GT(puff->GetComponent<th::ParticleSystem>()->ParticleCount(), 0);

    Run(2, 3.5f); // 7 m more: ten puffs, never more than two out at once
    EXPECT_EQ(m_Dust->PuffCount(), 11);
    EXPECT_LE(Out(), 2u);
    EXPECT_EQ(PoolObjects(), 4u); // the four made up front, reused: nothing created or destroyed

    Run(0.5f, 2); // walking slowly raises no dust; the last puffs go back
    EXPECT_EQ(m_Dust->PuffCount(), 11);
    EXPECT_EQ(Out(), 0u);
    EXPECT_EQ(m_Pool->AvailableObjects.At(ePoolType::PerProject).List.size(), 4u);
}

TEST_F(FootstepDustTest, AGameResetTakesThePuffsBackAtOnceAndTheyDoNotReturnTwice) {
    m_Engine.Step(k_Frame);
    Run(3, 0.5f);
    ASSERT_GT(Out(), 0u);
    GameManagerV1::GameManagerBase::OnGameReset.Raise();
    EXPECT_EQ(Out(), 0u);
    m_Engine.Step(k_Frame);
    th::GameObject* again = m_Pool->Dequeue(ePoolType::PerProject, {5, 0, 5});
    for (int i = 0; i < 30; ++i)
        m_Engine.Step(k_Frame); // half a puff's life: the cancelled return stays cancelled
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(Out(), 1u);
}

#pragma once
// A real engine with its tween system; Advance drives the per-frame phase by exact deltas.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

class TweenFixture : public ::testing::Test {
protected:
    th::Engine m_Engine;
    th::TweenSystem& m_Tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();

    void Advance(float i_Dt, int i_Times = 1) {
        for (int i = 0; i < i_Times; ++i) m_Tweens.Update(th::eTweenUpdate::Normal, i_Dt, i_Dt);
    }
    void Frames(int i_Count, float i_Dt = 1.f / 60) {
        for (int i = 0; i < i_Count; ++i) m_Engine.Step(i_Dt);
    }
};

/*
 * Checks shakes by sampling the shaken value over time and looking at the shape of the path: its
 * size, direction, repeatability and end point. ShakeP starts a shake on m_P, Samples steps the
 * tween system and records m_P, and QuarterPeaks reduces the record to four amplitudes. Samples
 * advances the clock itself, so the shake has to be started before it is called.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "tests/platform/tween/TweenFixture.h"

using th::Vector3;

namespace {
class ShakeTest : public TweenFixture {
protected:
    Vector3 m_P{0, 0, 0};
    th::Tween ShakeP(float i_D, float i_Strength, int i_Vibrato, float i_Randomness, bool i_Snap,
                     bool i_Fade) {
        return m_Tweens.Shake([this] { return m_P; }, [this](const Vector3& v) { m_P = v; }, i_D, i_Strength,
                              i_Vibrato, i_Randomness, i_Snap, i_Fade);
    }
    // Offsets sampled every 0.01 s over a 1 s shake.
    std::vector<Vector3> Samples() {
        std::vector<Vector3> out;
        for (int i = 0; i < 100; ++i) {
            Advance(0.01f);
            out.push_back(m_P);
        }
        return out;
    }
    // Splits the samples into four equal spans and keeps the largest length in each; with 100
    // samples, index 24 falls in span 0 and index 25 in span 1. Lengths are measured from the
    // origin, so the shake must start at zero.
    static std::vector<float> QuarterPeaks(const std::vector<Vector3>& i_S) {
        std::vector<float> peaks(4, 0.f);
        for (std::size_t i = 0; i < i_S.size(); ++i)
            peaks[i * 4 / i_S.size()] = std::max(peaks[i * 4 / i_S.size()], glm::length(i_S[i]));
        return peaks;
    }
};
} // namespace

TEST_F(ShakeTest, PositionShakeEndsExactlyAtItsStart) {
    auto* o = m_Engine.CreateObject("Dumpster");
    o->GetTransform().SetLocalPosition({1.5f, 2, -3});
    float moved = 0;
    th::Tween t = m_Tweens.ShakePosition(o->GetTransform(), 0.2f, 0.01f, 10, 90, false, true).OnUpdate([&] {
        moved = std::max(moved, glm::length(o->GetTransform().LocalPosition() - Vector3(1.5f, 2, -3)));
    });
    // Thirteen frames of 1/60 s are about 0.217 s, just past the 0.2 s duration.
    Frames(13);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(o->GetTransform().LocalPosition(), Vector3(1.5f, 2, -3));
    EXPECT_GT(moved, 0.001f);
    // The bound lets each of the three axes move by the full strength at once, hence the root of
    // 3.
    EXPECT_LE(moved, 0.01f * std::sqrt(3.f) + 1e-6f);
}

TEST_F(ShakeTest, FadeOutShrinksTheEnvelope) {
    m_Tweens.SetRandomSeed(42);
    ShakeP(1.f, 1.f, 10, 90, false, true);
    const std::vector<float> peaks = QuarterPeaks(Samples());
    EXPECT_NEAR(peaks[0], 1.f, 1e-4);
    for (int q = 1; q < 4; ++q) EXPECT_LT(peaks[q], peaks[q - 1] - 0.1f) << "quarter " << q;
    EXPECT_EQ(m_P, Vector3(0));
}

TEST_F(ShakeTest, WithoutFadeOutTheAmplitudeHoldsUntilTheLastSwing) {
    m_Tweens.SetRandomSeed(42);
    ShakeP(1.f, 1.f, 10, 90, false, false);
    const std::vector<float> peaks = QuarterPeaks(Samples());
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(peaks[q], 1.f, 1e-4) << "quarter " << q;
    EXPECT_EQ(m_P, Vector3(0));
}

TEST_F(ShakeTest, SameSeedSamePathOtherSeedOtherPath) {
    auto run = [&](std::uint64_t i_Seed) {
        m_Tweens.SetRandomSeed(i_Seed);
        // The shake reads its start from m_P, so each run has to begin from the same point for the
        // paths to be comparable.
        m_P = Vector3(0);
        ShakeP(1.f, 0.5f, 10, 90, false, true);
        return Samples();
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ShakeTest, ZeroRandomnessSwingsBackAndForthOnOneLine) {
    ShakeP(1.f, 1.f, 10, 0, false, true);
    const auto s = Samples();
    // Any sample away from the origin gives the line's direction. The cross product with it is
    // zero for points on either side, so swings both ways pass.
    const Vector3 axis = glm::normalize(s[5]);
    for (const Vector3& p : s) EXPECT_NEAR(glm::length(glm::cross(p, axis)), 0.f, 1e-4);
}

TEST_F(ShakeTest, SnappingKeepsWholeNumbers) {
    m_P = Vector3(10, 20, 30);
    ShakeP(1.f, 3.f, 10, 90, true, true);
    for (const Vector3& p : Samples()) EXPECT_EQ(p, glm::round(p));
    EXPECT_EQ(m_P, Vector3(10, 20, 30));
}

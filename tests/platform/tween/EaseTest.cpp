// Every named ease against the textbook closed forms, computed here in double precision.
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using th::eEase;

namespace {

constexpr double k_Pi = std::numbers::pi;
// k_C3 is k_C1 + 1 so that InBack ends on target: at x = 1 the cubic minus the square leaves k_C3
// - k_C1 = 1. k_C2 plays the part of k_C1 in InOutBack.
constexpr double k_C1 = 1.70158, k_C2 = k_C1 * 1.525, k_C3 = k_C1 + 1;
// These set the swing length of the elastic curves. k_C4 multiplies 10x, so one swing spans 3 / 10
// = 0.3 of the range; k_C5 multiplies 20x, which gives 4.5 / 20 = 0.225.
constexpr double k_C4 = 2 * k_Pi / 3, k_C5 = 2 * k_Pi / 4.5;

// Four parabolas of equal steepness, joined where they touch 1. Since n equals d squared, the
// first one reaches 1 exactly at x = 1 / d. Each later one is shifted to its lowest point and
// raised, so it starts at 1 again.
double OutBounceRef(double x) {
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
        // For x = 0.5 the shift gives about -0.04545, the scaled square is 0.015625, and the
        // result is 0.765625, the value KnownMidpoints expects.
        x -= 1.5 / d;
        return n * x * x + 0.75;
    }
    if (x < 2.5 / d) {
        x -= 2.25 / d;
        return n * x * x + 0.9375;
    }
    x -= 2.625 / d;
    return n * x * x + 0.984375;
}

struct EaseCase {
    eEase Ease;
    std::function<double(double)> Ref;
};

// Keep one row for each named ease. The test compares the number of rows with k_EaseCount, so a
// new ease needs a row here before the suite passes.
const EaseCase k_Cases[] = {
    {eEase::Linear, [](double x) { return x; }},
    {eEase::InSine, [](double x) { return 1 - std::cos(x * k_Pi / 2); }},
    {eEase::OutSine, [](double x) { return std::sin(x * k_Pi / 2); }},
    {eEase::InOutSine, [](double x) { return -(std::cos(k_Pi * x) - 1) / 2; }},
    {eEase::InQuad, [](double x) { return x * x; }},
    {eEase::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {eEase::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {eEase::InCubic, [](double x) { return x * x * x; }},
    {eEase::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {eEase::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {eEase::InQuart, [](double x) { return std::pow(x, 4); }},
    {eEase::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {eEase::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {eEase::InQuint, [](double x) { return std::pow(x, 5); }},
    {eEase::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {eEase::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {eEase::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {eEase::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {eEase::InOutExpo,
     [](double x) {
         // The exponential never reaches its ends: at x = 0 the formula gives 2^-10 / 2, about
         // 0.0005. Returning x directly makes both ends exact.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {eEase::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {eEase::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {eEase::InOutCirc,
     [](double x) {
         // Both branches give 0.5 at the middle, so the halves join without a jump.
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {eEase::InBack, [](double x) { return k_C3 * x * x * x - k_C1 * x * x; }},
    {eEase::OutBack, [](double x) { return 1 + k_C3 * std::pow(x - 1, 3) + k_C1 * std::pow(x - 1, 2); }},
    {eEase::InOutBack,
     [](double x) {
         return x < 0.5 ? (std::pow(2 * x, 2) * ((k_C2 + 1) * 2 * x - k_C2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((k_C2 + 1) * (x * 2 - 2) + k_C2) + 2) / 2;
     }},
    {eEase::InElastic,
     [](double x) {
         // At x = 0 the formula alone would give about -0.0005, so the ends are returned directly.
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * k_C4);
     }},
    {eEase::OutElastic,
     [](double x) {
         // Here it is the far end that misses: at x = 1 the formula would give about 1.0005.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * k_C4) + 1;
     }},
    {eEase::InOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * k_C5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * k_C5)) / 2 + 1;
     }},
    {eEase::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {eEase::OutBounce, [](double x) { return OutBounceRef(x); }},
    {eEase::InOutBounce,
     [](double x) {
         // The first half is the bounce mirrored and halved, the second the plain bounce halved
         // and raised. At x = 0.25 this is (1 - 0.765625) / 2 = 0.1171875, and at x = 0.75 it is
         // 0.8828125.
         return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2;
     }},
};

} // namespace

TEST(Ease, EveryCurveMatchesItsClosedFormAtSamplePoints) {
    ASSERT_EQ(std::size(k_Cases), std::size_t(th::k_EaseCount)) << "a named ease has no reference";
    for (const auto& c : k_Cases) {
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            // The sample points are exact in float, so both sides get the same input and the
            // tolerance has to cover only the float arithmetic of the curve.
            EXPECT_NEAR(th::Ease::Evaluate(c.Ease, float(x)), c.Ref(x), 2e-5)
                << th::Ease::Name(c.Ease) << " at " << x;
        }
        // Every curve starts at 0 and ends at 1 exactly, so finished tweens land on their end values.
        EXPECT_EQ(th::Ease::Evaluate(c.Ease, 0.f), 0.f) << th::Ease::Name(c.Ease);
        EXPECT_EQ(th::Ease::Evaluate(c.Ease, 1.f), 1.f) << th::Ease::Name(c.Ease);
    }
}

// Literal values that do not go through the reference table, so a mistake shared by a reference
// and its curve would still show. InBack is negative here because it pulls back first: 2.70158 *
// 0.125 - 1.70158 * 0.25 = -0.0876975.
TEST(Ease, KnownMidpoints) {
    EXPECT_FLOAT_EQ(th::Ease::Evaluate(eEase::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(th::Ease::Evaluate(eEase::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(th::Ease::Evaluate(eEase::OutBounce, 0.5f), 0.765625f);
    EXPECT_NEAR(th::Ease::Evaluate(eEase::InBack, 0.5f), -0.0876975f, 1e-6);
}

TEST(Ease, UnsetMeansTheDefaultOutQuad) {
    EXPECT_EQ(th::k_DefaultEase, eEase::OutQuad);
    for (float x : {0.1f, 0.5f, 0.9f})
        EXPECT_EQ(th::Ease::Evaluate(eEase::Unset, x), th::Ease::Evaluate(eEase::OutQuad, x));
}

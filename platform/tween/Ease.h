#pragma once
// Easing curves. The library's default ease is OutQuad: a tween built without SetEase, or with
// eEase::Unset, eases out quadratically (fast start, soft landing), which reads well for UI and
// object moves alike. Curves follow Robert Penner's equations; Back uses an overshoot of 1.70158
// (1.70158 x 1.525 for InOutBack), Elastic a period of 0.3 (0.45 for InOutElastic).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace th {

enum class eEase {
    Unset, // resolves to k_DefaultEase
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of named curves after Unset; handy for table-driven code.
inline constexpr int k_EaseCount = static_cast<int>(eEase::InOutBounce);

/// The ease a tween gets when none is set.
inline constexpr eEase k_DefaultEase = eEase::OutQuad;

/// A user curve: progress in [0, 1] to eased progress (0 and 1 should map to 0 and 1).
using EaseFunction = std::function<float(float)>;

class Ease {
public:
    /// Eased progress for i_T in [0, 1] (clamped; exactly 0 and 1 at the ends); Unset evaluates
    /// the default ease. Back and Elastic leave [0, 1] in between on purpose (overshoot).
    static float Evaluate(eEase i_Ease, float i_T);
    /// Name of the curve as spelled in the enumeration ("OutQuad").
    static const char* Name(eEase i_Ease);
};

// Inline: the tween update evaluates a curve per tween per frame.
namespace ease_detail {

constexpr float k_Pi = std::numbers::pi_v<float>;
constexpr float k_BackS = 1.70158f;

inline float OutBounce(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

inline float InElastic(float t, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = p / 4;
    t -= 1;
    return -(std::pow(2.f, 10 * t) * std::sin((t - s) * 2 * k_Pi / p));
}

} // namespace ease_detail

[[gnu::always_inline]] inline float Ease::Evaluate(eEase i_Ease, float t) {
    using namespace ease_detail;
    // Exact ends, so a finished tween lands on its very end (or start) value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (i_Ease == eEase::Unset) i_Ease = k_DefaultEase;
    switch (i_Ease) {
        case eEase::Unset: return t;
        case eEase::Linear: return t;
        case eEase::InSine: return 1 - std::cos(t * k_Pi / 2);
        case eEase::OutSine: return std::sin(t * k_Pi / 2);
        case eEase::InOutSine: return -(std::cos(k_Pi * t) - 1) / 2;
        case eEase::InQuad: return t * t;
        case eEase::OutQuad: return -t * (t - 2);
        case eEase::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            t = t * 2 - 1;
            return -0.5f * (t * (t - 2) - 1);
        case eEase::InCubic: return t * t * t;
        case eEase::OutCubic: t -= 1; return t * t * t + 1;
        case eEase::InOutCubic:
            if (t < 0.5f) return 4 * t * t * t;
            t = t * 2 - 2;
            return 0.5f * (t * t * t + 2);
        case eEase::InQuart: return t * t * t * t;
        case eEase::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case eEase::InOutQuart:
            if (t < 0.5f) return 8 * t * t * t * t;
            t = t * 2 - 2;
            return -0.5f * (t * t * t * t - 2);
        case eEase::InQuint: return t * t * t * t * t;
        case eEase::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case eEase::InOutQuint:
            if (t < 0.5f) return 16 * t * t * t * t * t;
            t = t * 2 - 2;
            return 0.5f * (t * t * t * t * t + 2);
        case eEase::InExpo: return t <= 0 ? 0.f : std::pow(2.f, 10 * (t - 1));
        case eEase::OutExpo: return t >= 1 ? 1.f : 1 - std::pow(2.f, -10 * t);
        case eEase::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5f) return 0.5f * std::pow(2.f, 10 * (2 * t - 1));
            return 0.5f * (2 - std::pow(2.f, -10 * (2 * t - 1)));
        case eEase::InCirc: return -(std::sqrt(std::max(0.f, 1 - t * t)) - 1);
        case eEase::OutCirc: t -= 1; return std::sqrt(std::max(0.f, 1 - t * t));
        case eEase::InOutCirc:
            if (t < 0.5f) return -0.5f * (std::sqrt(std::max(0.f, 1 - 4 * t * t)) - 1);
            t = t * 2 - 2;
            return 0.5f * (std::sqrt(std::max(0.f, 1 - t * t)) + 1);
        case eEase::InBack: return t * t * ((k_BackS + 1) * t - k_BackS);
        case eEase::OutBack: t -= 1; return t * t * ((k_BackS + 1) * t + k_BackS) + 1;
        case eEase::InOutBack: {
            const float s = k_BackS * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case eEase::InElastic: return InElastic(t, 0.3f);
        case eEase::OutElastic: return 1 - InElastic(1 - t, 0.3f);
        case eEase::InOutElastic:
            if (t < 0.5f) return 0.5f * InElastic(2 * t, 0.45f);
            return 1 - 0.5f * InElastic(2 - 2 * t, 0.45f);
        case eEase::InBounce: return 1 - OutBounce(1 - t);
        case eEase::OutBounce: return OutBounce(t);
        case eEase::InOutBounce:
            if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
            return 0.5f * (1 + OutBounce(2 * t - 1));
    }
    return t;
}

} // namespace th

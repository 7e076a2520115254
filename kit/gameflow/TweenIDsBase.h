#pragma once
#include <vector>

namespace VelmoraSDKSlim::GameManagerV1 {

/// Tween ids the kit uses, and the ones that survive a level or game reset.
class TweenIDsBase {
public:
    /// The rate-us popup's rays.
    static inline int RateUsRays = -100;
    /// Tweens with these ids keep running through KillAllTweensWithExclusionsList.
    static inline std::vector<int> IdsBase{-100};
};

} // namespace VelmoraSDKSlim::GameManagerV1

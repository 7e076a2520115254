#pragma once
#include <vector>

#include "kit/gameflow/TweenIDsBase.h"

/// The game's own tween ids; nothing reads them.
class TweenIDs : public VelmoraSDKSlim::GameManagerV1::TweenIDsBase {
public:
    static inline int Example = 1;
    static inline std::vector<int> Ids{1};
};

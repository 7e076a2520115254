#pragma once
#include <vector>

#include "kit/config/ePopupMode.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The rate-us section of the game settings.
class RateUsEditor {
public:
    /// Reported level numbers at which the prompt may open.
    std::vector<int> RateUsLevels{6, 15, 25};
    ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;

    static void Reflect(th::Reflector<RateUsEditor>& r) {
        r.Field("RateUsLevels", &RateUsEditor::RateUsLevels)
            .Field("RateUsPopupMode", &RateUsEditor::RateUsPopupMode);
    }
};

} // namespace VelmoraSDKSlim

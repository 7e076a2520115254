#pragma once
#include <vector>

#include "kit/engagement/FeedbackPopupOpenLogicBase.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Opens on the listed storage levels (not shifted), once per level in a row. Main thread.
class FeedbackPopupOpenBasicLogic : public FeedbackPopupOpenLogicBase {
public:
    static constexpr const char* k_LastLevelShownKey = "FeedbackPopupOpenBasicLogic_LastLevelShown";

    std::vector<int> OpenOnLevels;

    /// False unless the storage's CurrentLevel is listed and differs from the last one shown; a true
    /// answer stores the level as the last one shown.
    bool ShouldOpen() override;

    static void Reflect(th::Reflector<FeedbackPopupOpenBasicLogic>& r) {
        r.Field("OpenOnLevels", &FeedbackPopupOpenBasicLogic::OpenOnLevels);
    }
};

} // namespace VelmoraSDKSlim

#pragma once
#include "platform/assets/Asset.h"

namespace VelmoraSDKSlim {

/// A rule for when a feedback popup opens (a configuration asset).
class FeedbackPopupOpenLogicBase : public th::Asset {
public:
    virtual bool ShouldOpen() = 0;
};

} // namespace VelmoraSDKSlim

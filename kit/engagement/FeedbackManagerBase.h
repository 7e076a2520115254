#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace VelmoraSDKSlim {

/// The kit's feedback manager: a place for a game's feedback popup; it does nothing itself.
class FeedbackManagerBase : public th::Component {
public:
    static void Reflect(th::Reflector<FeedbackManagerBase>&) {}
};

/// The game's feedback manager; adds nothing.
class FeedbackManager : public FeedbackManagerBase {
public:
    static void Reflect(th::Reflector<FeedbackManager>& r) { r.Base<FeedbackManagerBase>(); }
};

} // namespace VelmoraSDKSlim

/*
 * Binds the kit's engagement classes to text names in the shared type registry, with scene
 * components going through RegisterComponent and the two configuration assets through
 * RegisterAsset.
 */
#include "kit/engagement/KitEngagementTypes.h"

#include "kit/engagement/CrossPromoVid.h"
#include "kit/engagement/FeedbackManagerBase.h"
#include "kit/engagement/FeedbackPopupOpenBasicLogic.h"
#include "kit/engagement/InteractionManager.h"
#include "kit/engagement/VideoAdPlayer.h"
#include "kit/engagement/VideoAdPlayerChunks.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitEngagementTypes() {
    auto& registry = th::TypeRegistry::Instance();
    // The names are separate string literals, so renaming a class in C++ leaves its registered
    // name as it was.
    registry.RegisterComponent<RateUsPopUp>("RateUsPopUp");
    registry.RegisterComponent<InteractionManager>("InteractionManager");
    registry.RegisterComponent<FeedbackManager>("FeedbackManager");
    registry.RegisterAsset<RateUsPopupSchema>("RateUsPopupSchema");
    registry.RegisterAsset<FeedbackPopupOpenBasicLogic>("FeedbackPopupOpenBasicLogic");
    registry.RegisterComponent<CrossPromoVid>("CrossPromoVid");
    registry.RegisterComponent<VideoAdPlayer>("VideoAdPlayer");
    registry.RegisterComponent<VideoAdPlayerChunks>("VideoAdPlayerChunks");
}

} // namespace VelmoraSDKSlim

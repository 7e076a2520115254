/*
 * Passes rate-us requests on to the popup this manager refers to, and lets other code reach the
 * manager through the managers root. The forwarding methods go through Popup, so a missing
 * reference fails there with the object's path in the message.
 */
#include "kit/engagement/InteractionManager.h"

#include <stdexcept>

#include "kit/core/Managers.h"
#include "kit/engagement/StorePageOpener.h"

namespace VelmoraSDKSlim {

RateUsPopUp& InteractionManager::Popup() const {
    if (RateUsPopUp* p = RateUsPopup.Get()) return *p;
    throw std::logic_error("InteractionManager: no RateUsPopup is set on '" + GetGameObject().Path() + "'");
}

void InteractionManager::ShowRateUsPopup() { Popup().ShowRateUs(); }
void InteractionManager::CloseRateUsPopup() { Popup().CloseRateUs(); }
// The list belongs to the popup, so the returned reference must not be kept beyond the popup's
// life.
const std::vector<th::Ref<RateUsPopupSchema>>& InteractionManager::getSchemas() const {
    return Popup().Schemas;
}
void InteractionManager::onSelectedSchema() { Popup().SelectedSchema = SelectedSchema; }

void InteractionManager::OnCreatedEvent() {
    Singleton<InteractionManager>::OnCreatedEvent();
    // Called for its side effect; the returned opener is not needed here.
    StorePageOpener::Of(GetEngine());
}

void InteractionManager::Reflect(th::Reflector<InteractionManager>& r) {
    r.Base<Singleton<InteractionManager>>()
        .Field("RateUsPopup", &InteractionManager::RateUsPopup)
        .Field("SelectedSchema", &InteractionManager::SelectedSchema);
}

InteractionManager& RootInteraction() {
    ManagersBase& root = *Managers::Instance();
    if (auto* m = root.InteractionManager.Get()) return *m;
    throw std::logic_error("Managers: no InteractionManager manager is set on '" +
                           root.GetGameObject().Path() + "'");
}

} // namespace VelmoraSDKSlim

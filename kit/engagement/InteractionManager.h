#pragma once
#include <vector>

#include "kit/core/Singleton.h"
#include "kit/engagement/RateUsPopUp.h"

namespace VelmoraSDKSlim {

/// Holds the rate-us popup; reached as Managers::Instance()->InteractionManager. It registers the
/// kit's store-page opener with the engine at creation. Main thread.
class InteractionManager : public Singleton<InteractionManager> {
public:
    th::Ref<RateUsPopUp> RateUsPopup;
    th::Ref<RateUsPopupSchema> SelectedSchema;

    void ShowRateUsPopup();
    void CloseRateUsPopup();
    const std::vector<th::Ref<RateUsPopupSchema>>& getSchemas() const;
    /// For editing tools: the popup takes this manager's SelectedSchema.
    void onSelectedSchema();
    /// The popup; throws std::logic_error when none is set (a set-up fault).
    RateUsPopUp& Popup() const;

    void OnCreatedEvent() override;

    static void Reflect(th::Reflector<InteractionManager>& r);
};

/// The managers root's interaction manager; throws std::logic_error when none is set. Main thread.
InteractionManager& RootInteraction();

} // namespace VelmoraSDKSlim

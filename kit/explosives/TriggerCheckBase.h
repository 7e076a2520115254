#pragma once
// A trigger zone that is active while an object with a counted tag is inside: the first counted
// object to enter (or to report that it stays) activates it; any counted object that leaves
// deactivates it, and a counted object still inside activates it again at its next stay report.
// Sits on the object of the trigger collider. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "kit/explosives/eTags.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class TriggerCheckBase : public th::Component {
public:
    std::vector<eTags> TagsToCheck;
    /// A counted object is inside.
    bool IsActive = false;
    /// Called when the zone becomes active, and when it becomes inactive (when set).
    std::function<void()> OnIsActive;
    std::function<void()> OnIsNotActive;
    /// The counted objects seen inside.
    std::vector<th::Ref<th::GameObject>> ObjectsInsideTrigger;

    /// Clears the zone: inactive, nothing inside.
    void Reset();
    /// Whether the name of an entry of TagsToCheck is i_Tag.
    bool CheckTag(const std::string& i_Tag) const;

    void OnTriggerEnter(th::Collider& i_Other) override;
    void OnTriggerStay(th::Collider& i_Other) override;
    void OnTriggerExit(th::Collider& i_Other) override;

    static void Reflect(th::Reflector<TriggerCheckBase>& r) {
        r.Field("TagsToCheck", &TriggerCheckBase::TagsToCheck).Field("IsActive", &TriggerCheckBase::IsActive);
    }

private:
    void Inside(th::GameObject& i_Object);
};

} // namespace VelmoraSDKSlim

/*
 * Turns enter, stay and exit reports into one on/off state with a callback at each change. Enter
 * and stay share Inside, which ignores reports while the zone is active, so a long stay calls
 * OnIsActive once.
 */
#include "kit/explosives/TriggerCheckBase.h"

#include <algorithm>

#include "kit/core/InvokeSafe.h"
#include "platform/physics/Collider.h"

namespace VelmoraSDKSlim {

// Runs neither callback, even when the zone was active.
void TriggerCheckBase::Reset() {
    IsActive = false;
    ObjectsInsideTrigger.clear();
}

bool TriggerCheckBase::CheckTag(const std::string& i_Tag) const {
    return std::any_of(TagsToCheck.begin(), TagsToCheck.end(), [&](eTags t) { return TagName(t) == i_Tag; });
}

void TriggerCheckBase::Inside(th::GameObject& i_Object) {
    if (IsActive || !CheckTag(i_Object.Tag())) return;
    IsActive = true;
    // An object can already be listed. If A activates the zone and B comes and goes, B's exit
    // deactivates it with A still listed, and A's next stay arrives here.
    const bool known = std::any_of(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(),
                                   [&](const auto& r) { return r.Get() == &i_Object; });
    if (!known) ObjectsInsideTrigger.emplace_back(&i_Object);
    InvokeSafe(OnIsActive);
}

void TriggerCheckBase::OnTriggerEnter(th::Collider& i_Other) { Inside(i_Other.GetGameObject()); }

void TriggerCheckBase::OnTriggerStay(th::Collider& i_Other) { Inside(i_Other.GetGameObject()); }

void TriggerCheckBase::OnTriggerExit(th::Collider& i_Other) {
    th::GameObject& object = i_Other.GetGameObject();
    if (!IsActive || !CheckTag(object.Tag())) return;
    IsActive = false;
    auto it = std::find_if(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(),
                           [&](const auto& r) { return r.Get() == &object; });
    // An object that entered while the zone was already active was never listed, and erasing the
    // end iterator would be undefined.
    if (it != ObjectsInsideTrigger.end()) ObjectsInsideTrigger.erase(it);
    InvokeSafe(OnIsNotActive);
}

} // namespace VelmoraSDKSlim

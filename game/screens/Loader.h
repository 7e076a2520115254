#pragma once
// The loading scene's component: loads the game scene in the background while its bar climbs,
// holds the finished load back until a fixed delay after the load reached 90 %, then fills the bar
// and lets the new scene replace the loading scene (and this component with it). Uses no manager
// of the kit. Main thread only.
#include <memory>
#include <string>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Slider.h"

namespace th {
struct SceneLoadOperation;
}

class Loader : public th::Component {
public:
    /// Name of the scene to load, set on the scene object.
    std::string SceneName;
    /// The progress bar (value 0 to 1), set on the scene object.
    th::Ref<th::Slider> Slider;
    /// Game seconds between the load reaching 90 % and the switch.
    float DelayToSwitchScene = 2;

    /// Starts the load routine and the progress routine.
    void Awake() override;

    /// The background load, once the load routine has asked for it (nullptr before).
    const th::SceneLoadOperation* Operation() const { return m_Operation.get(); }

    static void Reflect(th::Reflector<Loader>& r);

private:
    th::Routine LoadRoutine();
    th::Routine ProgressRoutine();
    th::Routine WaitRoutine();

    bool m_IsInitStop = false;      // the wait has been started
    bool m_IsSwitchAllowed = false; // the wait is over: the loaded scene may replace this one
    std::shared_ptr<th::SceneLoadOperation> m_Operation;
};

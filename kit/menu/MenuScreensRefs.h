#pragma once
// The screen registry: at its creation it becomes the menu manager's registry and files every menu
// screen on its object and below (inactive ones too), depth first, under the screen's class name;
// the first screen of a class wins. Screens are never unregistered. Main thread only.
#include <string>
#include <vector>

#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/OrderedDictionary.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

class MenuScreenBase;

class MenuScreensRefs : public th::Component {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::MenuScreenRef);

    /// Screens of the direct children, for HideAllScreens.
    std::vector<th::Ref<MenuScreenBase>> ScreensList;
    /// Nothing reads it.
    th::Ref<MenuScreenBase> m_Screen;
    /// Class name to screen, in registration order.
    OrderedDictionary<std::string, th::Ref<MenuScreenBase>> MenuScreenList;

    void Awake() override;
    /// Adds the pair unless the name is registered already (the first registration wins).
    void AddScreen(const std::string& i_Name, MenuScreenBase& i_MenuScreenBase);
    /// Editor actions: deactivate every screen of ScreensList; refill it from the direct children.
    void HideAllScreens();
    void reloadScreensList();

    static void Reflect(th::Reflector<MenuScreensRefs>& r) {
        r.Field("ScreensList", &MenuScreensRefs::ScreensList).Field("m_Screen", &MenuScreensRefs::m_Screen);
    }
};

} // namespace VelmoraSDKSlim::MenuManagerV1

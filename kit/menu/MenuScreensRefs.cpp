/*
 * Builds the name-to-screen lookup behind the menu manager's open, close and reset calls. Awake
 * links this component to the manager and fills MenuScreenList; ScreensList is a separate list
 * that plays no part in lookups.
 */
#include "kit/menu/MenuScreensRefs.h"

#include "kit/menu/MenuManagerBase.h"
#include "kit/menu/MenuScreenBase.h"
#include "platform/core/GameObject.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

void MenuScreensRefs::Awake() {
    th::Component::Awake();
    MenuManagerBase::Instance()->MenuScreensRefs = this;
    for (MenuScreenBase* screen : GetGameObject().GetComponentsInChildren<MenuScreenBase>(true))
        AddScreen(screen->ClassName(), *screen);
}

void MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase& i_MenuScreenBase) {
    MenuScreenList.TryAdd(i_Name, th::Ref<MenuScreenBase>(&i_MenuScreenBase));
}

void MenuScreensRefs::HideAllScreens() {
    // Switches the objects directly: no close steps run, and the manager's OpenedScreens keeps its
    // entries.
    for (auto& screen : ScreensList)
        if (screen) screen->GetGameObject().SetActive(false);
}

void MenuScreensRefs::reloadScreensList() {
    ScreensList.clear();
    th::GameObject& self = GetGameObject();
    // A child without a screen leaves an empty entry, which HideAllScreens skips.
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
        ScreensList.emplace_back(self.Child(i)->GetComponent<MenuScreenBase>());
}

} // namespace VelmoraSDKSlim::MenuManagerV1

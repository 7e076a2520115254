/*
 * Opens, closes and resets screens looked up in the registry component, and records which of them
 * have finished opening. A request goes out to a screen, whose steps call back into the OnMenu_
 * handlers here, and the two End handlers add or remove its name in OpenedScreens. Lookups use the
 * registered class name while OpenedScreens holds object names, so the two must not be mixed.
 */
#include "kit/menu/MenuManagerBase.h"

#include <algorithm>
#include <stdexcept>

#include "kit/gameflow/GameManagerBase.h"
#include "kit/menu/MenuScreenBase.h"
#include "kit/menu/MenuScreensRefs.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen) {
    if (!MenuScreensRefs) return;
    // The pointer test covers a name that is not registered, the second test a registered entry
    // whose reference is empty.
    if (auto* screen = MenuScreensRefs->MenuScreenList.Find(i_MenuScreen); screen && *screen)
        (*screen)->Open();
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen) {
    if (!MenuScreensRefs) return;
    if (auto* screen = MenuScreensRefs->MenuScreenList.Find(i_MenuScreen); screen && *screen)
        (*screen)->Close();
}

// Screens that are already closed run their close steps too; OnMenu_ScreenCloseEnd accepts a name
// that is not listed.
void MenuManagerBase::CloseAll() {
    for (auto& screen : RegisteredScreens())
        if (screen) screen->Close();
}

// A copy, in registration order: a screen's steps may reach the manager again.
std::vector<th::Ref<MenuScreenBase>> MenuManagerBase::RegisteredScreens() const {
    std::vector<th::Ref<MenuScreenBase>> screens;
    if (MenuScreensRefs)
        for (auto& [name, screen] : MenuScreensRefs->MenuScreenList) screens.push_back(screen);
    return screens;
}

bool MenuManagerBase::IsScreenOpened(const std::string& i_MenuScreen) const {
    if (!MenuScreensRefs) throw std::out_of_range("IsScreenOpened: no screen registry is set");
    const th::Ref<MenuScreenBase>* screen = MenuScreensRefs->MenuScreenList.Find(i_MenuScreen);
    if (!screen || !*screen)
        throw std::out_of_range("IsScreenOpened: no screen is registered as '" + i_MenuScreen + "'");
    // Translates the class name into the name the list uses: a screen registered as "Screen_Shop"
    // on an object named "Shop" is searched for as "Shop".
    const std::string& name = (*screen)->GetGameObject().Name();
    return std::find(OpenedScreens.begin(), OpenedScreens.end(), name) != OpenedScreens.end();
}

void MenuManagerBase::OnEnable() {
    Singleton<MenuManagerBase>::OnEnable();
    GameManagerV1::GameManagerBase::OnGameReset.Add(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::OnDisable() {
    Singleton<MenuManagerBase>::OnDisable();
    GameManagerV1::GameManagerBase::OnGameReset.Remove(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::OnCoreLoop_Reset() {
    // Reset() switches the object directly and reports nothing back, so the list has to be emptied
    // here. A screen that the reset shows is therefore not listed as opened.
    OpenedScreens.clear();
    for (auto& screen : RegisteredScreens())
        if (screen) screen->Reset();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen) {
    // Names may repeat: a screen opened twice without a close is listed twice, and each close
    // takes out one entry.
    OpenedScreens.push_back(i_Screen.GetGameObject().Name());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen) {
    auto it = std::find(OpenedScreens.begin(), OpenedScreens.end(), i_Screen.GetGameObject().Name());
    if (it != OpenedScreens.end()) OpenedScreens.erase(it);
}

void MenuManagerBase::Reflect(th::Reflector<MenuManagerBase>& r) {
    r.Base<Singleton<MenuManagerBase>>()
        .Field("MenuScreensRefs", &MenuManagerBase::MenuScreensRefs)
        .Field("OpenedScreens", &MenuManagerBase::OpenedScreens);
}

} // namespace VelmoraSDKSlim::MenuManagerV1

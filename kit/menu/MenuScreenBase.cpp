/*
 * Leads a screen through start, animation and end steps, for opening and for closing alike, each
 * step calling the next. The start step reports before the object is switched and the end step
 * after it, so the manager lists a screen only once it is shown.
 */
#include "kit/menu/MenuScreenBase.h"

#include "kit/menu/MenuManagerBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

void MenuScreenBase::Open() { OnScreenOpenStart(); }

void MenuScreenBase::OnScreenOpenStart() {
    MenuManagerBase::Instance()->OnMenu_ScreenOpenStart(*this);
    OpenAnim();
}

// An override that ends later must still reach OnScreenOpenEnd, or the screen never enters
// OpenedScreens.
void MenuScreenBase::OpenAnim() {
    GetGameObject().SetActive(true);
    OnScreenOpenEnd();
}

void MenuScreenBase::OnScreenOpenEnd() { MenuManagerBase::Instance()->OnMenu_ScreenOpenEnd(*this); }

void MenuScreenBase::Close() { OnScreenCloseStart(); }

void MenuScreenBase::OnScreenCloseStart() {
    MenuManagerBase::Instance()->OnMenu_ScreenCloseStart(*this);
    CloseAnim();
}

void MenuScreenBase::CloseAnim() {
    GetGameObject().SetActive(false);
    OnScreenCloseEnd();
}

void MenuScreenBase::OnScreenCloseEnd() { MenuManagerBase::Instance()->OnMenu_ScreenCloseEnd(*this); }

void MenuScreenBase::OpenDebug() { Open(); }

void MenuScreenBase::CloseDebug() { Close(); }

void MenuScreenBase::Reset() { GetGameObject().SetActive(!HideOnReset); }

std::string MenuScreenBase::ClassName() const {
    std::string name = th::TypeRegistry::Instance().NameOf(*this);
    if (!name.empty()) return name;
    name = th::QualifiedTypeName(typeid(*this)); // a class that is not registered: its own name
    // Keeps what follows the last dot: "Kit.Menu.Screen_Shop" has it at index 8 and gives
    // "Screen_Shop".
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace VelmoraSDKSlim::MenuManagerV1

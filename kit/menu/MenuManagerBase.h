#pragma once
// The menu layer's manager: keeps the names of the screens that finished opening, in opening order,
// and reaches the screens through the registry component. Main thread only.
#include <string>
#include <vector>

#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/Singleton.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

class MenuScreenBase;
class MenuScreensRefs;

class MenuManagerBase : public Singleton<MenuManagerBase> {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::MenuManager);

    /// The registry; set by the registry component at its creation.
    th::Ref<MenuManagerV1::MenuScreensRefs> MenuScreensRefs;
    /// Scene-object names of the screens that finished opening and have not finished closing.
    std::vector<std::string> OpenedScreens;

    /// Opens (closes) the screen registered under a class name; nothing without a registry or for
    /// a name that is not registered.
    void OpenMenuScreen(const std::string& i_MenuScreen);
    void CloseMenuScreen(const std::string& i_MenuScreen);
    /// Closes every registered screen, in registration order; nothing without a registry.
    void CloseAll();
    /// Whether the screen registered under i_MenuScreen has its object's name in OpenedScreens.
    /// Throws std::out_of_range for a name that is not registered, or when there is no registry.
    bool IsScreenOpened(const std::string& i_MenuScreen) const;

    /// OnCoreLoop_Reset follows the game's reset while the manager is enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// A game reset: OpenedScreens emptied, then every registered screen's Reset(), in registration
    /// order; no open or close steps run.
    virtual void OnCoreLoop_Reset();
    virtual void OnMenu_ScreenOpenStart(MenuScreenBase& i_Screen);
    /// Appends the screen's object name to OpenedScreens.
    virtual void OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen);
    virtual void OnMenu_ScreenCloseStart(MenuScreenBase& i_Screen);
    /// Removes the first occurrence of the screen's object name from OpenedScreens.
    virtual void OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen);

    static void Reflect(th::Reflector<MenuManagerBase>& r);

private:
    std::vector<th::Ref<MenuScreenBase>> RegisteredScreens() const;
};

} // namespace VelmoraSDKSlim::MenuManagerV1

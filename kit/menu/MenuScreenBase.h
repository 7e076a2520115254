#pragma once
// A menu screen: opening and closing each run in three overridable steps that report to the menu
// manager. The base animation steps show or hide the screen's object at once; a subclass may
// animate instead and call OnScreenOpenEnd / OnScreenCloseEnd when its animation ends. Main thread.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

class MenuScreenBase : public th::Component {
public:
    /// Whether a game reset hides the screen (true) or shows it (false).
    bool HideOnReset = true;

    void Awake() override { th::Component::Awake(); }
    void Start() override { th::Component::Start(); }
    void OnEnable() override { th::Component::OnEnable(); }
    void OnDisable() override { th::Component::OnDisable(); }

    /// OnScreenOpenStart, which reports to the manager and runs OpenAnim.
    virtual void Open();
    virtual void OnScreenOpenStart();
    /// Shows the screen's object, then OnScreenOpenEnd.
    virtual void OpenAnim();
    /// Reports the finished opening to the manager.
    virtual void OnScreenOpenEnd();
    /// OnScreenCloseStart, which reports to the manager and runs CloseAnim.
    virtual void Close();
    virtual void OnScreenCloseStart();
    /// Hides the screen's object, then OnScreenCloseEnd.
    virtual void CloseAnim();
    /// Reports the finished closing to the manager.
    virtual void OnScreenCloseEnd();
    /// Editor buttons: Open and Close while the game runs (always, in the program).
    virtual void OpenDebug();
    virtual void CloseDebug();

    /// A game reset: hides the screen's object when HideOnReset is set, else shows it.
    void Reset();

    /// The name the registry files this screen under: its registered type name ("Screen_Welcome").
    std::string ClassName() const;

    static void Reflect(th::Reflector<MenuScreenBase>& r) {
        r.Field("HideOnReset", &MenuScreenBase::HideOnReset);
    }
};

} // namespace VelmoraSDKSlim::MenuManagerV1

#pragma once
// The game's welcome screen: its tap starts the level, then the screen closes itself.
#include "kit/menu/MenuScreenBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

class Screen_Welcome : public VelmoraSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    th::Ref<th::Button> TapToStart;

    /// Listens to TapToStart's click while enabled; disabling removes every click listener.
    void OnEnable() override;
    void OnDisable() override;
    /// Starts the level (GameManager::LevelStarted), then closes the screen.
    void OnTapToStart();

    static void Reflect(th::Reflector<Screen_Welcome>& r) {
        r.Base<MenuScreenBase>().Field("TapToStart", &Screen_Welcome::TapToStart);
    }
};

/*
 * Connects the start button to the game manager while the screen is enabled.
 */
#include "game/screens/Screen_Welcome.h"

#include "game/flow/GameManager.h"

void Screen_Welcome::OnEnable() {
    MenuScreenBase::OnEnable();
    if (th::Button* tap = TapToStart.Get()) tap->OnClick.Add(this, &Screen_Welcome::OnTapToStart);
}

void Screen_Welcome::OnDisable() {
    MenuScreenBase::OnDisable();
    if (th::Button* tap = TapToStart.Get()) tap->OnClick.Clear();
}

void Screen_Welcome::OnTapToStart() {
    // The level is started before Close, while this screen is still open.
    GameManager::Instance()->LevelStarted();
    Close();
}

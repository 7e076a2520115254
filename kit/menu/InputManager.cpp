/*
 * Polls the keyboard once per frame and turns key presses into level changes and resets, looking
 * up the game manager and storage at the moment a key is pressed. A level change writes storage
 * first and resets the game afterwards, so the reset runs with the new level already stored.
 */
#include "kit/menu/InputManager.h"

#include <algorithm>

#include "kit/core/ManagerAccess.h"
#include "kit/core/ManagersBase.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/input/Input.h"

namespace VelmoraSDKSlim {

namespace {
GameManagerV1::GameManagerBase& Game() {
    return RequireManager<GameManagerV1::GameManagerBase>(Root().GameManager.Component(), "GameManager");
}
} // namespace

void InputManager::Update() {
    Singleton<InputManager>::Update();
    const th::Input* input = GetEngine().FindSystem<th::Input>();
    if (!input) return;
    // All three run in the same frame, in this order.
    if (input->IsKeyHeld(th::eKey::LeftShift) && input->WasKeyPressed(th::eKey::R))
        Game().ResetLevel();
    else if (input->WasKeyPressed(th::eKey::R))
        Game().ResetGame();
    if (input->WasKeyPressed(th::eKey::E)) {
        StorageManagerBase& storage = RootStorage();
        storage.SetCurrentLevel(storage.CurrentLevel() + 1);
        Game().ResetGame();
    }
    if (input->WasKeyPressed(th::eKey::Q)) {
        StorageManagerBase& storage = RootStorage();
        // From level 3 this stores 2; from level 1 it computes 0 and stores 1 again, and the reset
        // still follows.
        storage.SetCurrentLevel(std::max(storage.CurrentLevel() - 1, 1));
        Game().ResetGame();
    }
}

} // namespace VelmoraSDKSlim

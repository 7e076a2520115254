#pragma once
// The SDK's input manager: relays of the HUD's input button (which do nothing in this game) and
// the development shortcuts: Left Shift + R resets the level, R the game, E goes one level up and Q
// one level down (not below 1), each followed by a game reset. The game's own touch-steering
// InputManager is another class. Main thread only.
#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/Singleton.h"

namespace VelmoraSDKSlim {

class InputManager : public Singleton<InputManager> {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::InputManager);

    void InputDown() {}
    void InputUp() {}

    /// The shortcuts, read from the engine's Input system (none without one). The game manager and
    /// storage are the managers root's.
    void Update() override;

    static void Reflect(th::Reflector<InputManager>& r) { r.Base<Singleton<InputManager>>(); }
};

} // namespace VelmoraSDKSlim

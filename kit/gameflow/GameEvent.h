#pragma once
#include "platform/core/Event.h"

namespace VelmoraSDKSlim::GameManagerV1 {

/// A game-wide notification with no arguments. Made holding one do-nothing handler, so a raise
/// never meets an empty list. Handlers are added and removed by identity, from any thread, and run
/// in the order added; raise on the main thread.
class GameEvent : public th::Event<> {
public:
    GameEvent() { Add(&NoOp); }

private:
    static void NoOp() {}
};

} // namespace VelmoraSDKSlim::GameManagerV1

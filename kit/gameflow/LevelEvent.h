#pragma once
#include "platform/core/Event.h"

namespace VelmoraSDKSlim::GameManagerV1 {

/// A level-lifecycle notification with no arguments; behaves as GameEvent (made holding one
/// do-nothing handler; add and remove by identity from any thread; raise on the main thread).
class LevelEvent : public th::Event<> {
public:
    LevelEvent() { Add(&NoOp); }

private:
    static void NoOp() {}
};

} // namespace VelmoraSDKSlim::GameManagerV1

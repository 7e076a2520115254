#pragma once
#include "platform/core/Event.h"

/// A touch-input notification with no arguments. Made holding one do-nothing handler, so a raise
/// never meets an empty list; handlers are added and removed by identity and run in the order added.
class InputEvent : public th::Event<> {
public:
    InputEvent() { Add(&NoOp); }

private:
    static void NoOp() {}
};

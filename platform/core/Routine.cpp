/*
 * Wraps a plain action in a coroutine, after a wait if asked; the by-value action lives in the
 * coroutine frame until it runs.
 */
#include "platform/core/Routine.h"

namespace th {

Routine Routine::FromAction(std::function<void()> i_Action) {
    i_Action();
    co_return;
}

Routine Routine::DelayedRealTime(std::function<void()> i_Action, float i_Seconds) {
    co_await WaitForRealSeconds{i_Seconds};
    i_Action();
}

Routine Routine::DelayedGameTime(std::function<void()> i_Action, float i_Seconds) {
    co_await WaitForSeconds{i_Seconds};
    i_Action();
}

} // namespace th

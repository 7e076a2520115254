#pragma once
// SIGTERM and SIGINT end the game as closing its window does.

/// The handler only notes the signal; the frame loop ends after the frame in progress, the quit
/// hooks run and unsaved preferences are written. A call blocked in the kernel when the signal comes
/// is interrupted, not restarted, so a wait on a FIFO or a device cannot hold the run up. A second signal ends the process at once (the
/// default action is back by then). Install from the main thread, before the window opens (SDL then
/// leaves the signals to us).
class QuitSignals {
public:
    static void Install();
    /// True once SIGTERM or SIGINT arrived. Any thread.
    static bool Received();
};

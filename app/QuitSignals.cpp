#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> g_Received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch lock-free atomics");

void OnQuitSignal(int) { g_Received.store(true, std::memory_order_relaxed); }
} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that blocks (opening a FIFO nobody reads, say) returns EINTR and fails,
    // so the run gets back to its frame loop, which ends it.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Received() { return g_Received.load(std::memory_order_relaxed); }

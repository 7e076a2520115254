/*
 * Turns SIGTERM and SIGINT into one process-wide flag that the handler sets and Received reads;
 * nothing clears it.
 */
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
    // SA_RESETHAND works per signal: a second SIGINT meets the default action, while a SIGTERM
    // after one SIGINT still only sets the flag.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Received() { return g_Received.load(std::memory_order_relaxed); }

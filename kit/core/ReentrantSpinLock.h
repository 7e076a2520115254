#pragma once
// A re-entrant lock whose uncontended lock and unlock are one atomic operation each and no system
// call. A waiter spins for a while before it sleeps, so a thread that meets a short critical section
// neither sleeps nor makes the owner's unlock pay for waking it.
#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace VelmoraSDKSlim {

class ReentrantSpinLock {
public:
    /// Pause rounds a waiter spends before it sleeps (a few hundred microseconds on current x86):
    /// long enough to outlast a typical drain on the main thread.
    static constexpr int k_DefaultSpins = 16384;

    explicit ReentrantSpinLock(int i_Spins = k_DefaultSpins) noexcept : m_Spins(i_Spins) {}
    ReentrantSpinLock(const ReentrantSpinLock&) = delete;
    ReentrantSpinLock& operator=(const ReentrantSpinLock&) = delete;

    // Lower-case names so std::lock_guard and std::unique_lock accept the lock.

    /// Blocks until this thread holds the lock; a thread that holds it already only counts one more
    /// level. Any thread.
    void lock() noexcept {
        const std::uintptr_t me = ThisThread();
        if (m_Owner.load(std::memory_order_relaxed) == me) {
            ++m_Depth;
            return;
        }
        std::uint32_t expected = k_Free;
        if (!m_State.compare_exchange_strong(expected, k_Held, std::memory_order_acquire,
                                             std::memory_order_relaxed))
            LockSlow();
        m_Owner.store(me, std::memory_order_relaxed);
        m_Depth = 1;
    }

    /// Takes the lock when that needs no waiting (or this thread holds it already). Any thread.
    bool try_lock() noexcept {
        const std::uintptr_t me = ThisThread();
        if (m_Owner.load(std::memory_order_relaxed) == me) {
            ++m_Depth;
            return true;
        }
        std::uint32_t expected = k_Free;
        if (!m_State.compare_exchange_strong(expected, k_Held, std::memory_order_acquire,
                                             std::memory_order_relaxed))
            return false;
        m_Owner.store(me, std::memory_order_relaxed);
        m_Depth = 1;
        return true;
    }

    /// Drops one level; the last one releases the lock and wakes one sleeper, if any. Owner only.
    void unlock() noexcept {
        if (--m_Depth != 0) return;
        m_Owner.store(0, std::memory_order_relaxed);
        if (m_State.exchange(k_Free, std::memory_order_release) == k_Contended) m_State.notify_one();
    }

    /// True when the calling thread holds the lock. Any thread.
    bool HeldByThisThread() const noexcept { return m_Owner.load(std::memory_order_relaxed) == ThisThread(); }

private:
    static constexpr std::uint32_t k_Free = 0;
    static constexpr std::uint32_t k_Held = 1;
    static constexpr std::uint32_t k_Contended = 2; // held, and a thread may be asleep on it
    static constexpr int k_MaxBackoff = 1024;       // pause rounds between two looks at the lock

    // Only the thread itself ever stores its own tag in m_Owner, so a relaxed read that sees it is
    // never stale.
    static std::uintptr_t ThisThread() noexcept {
        static thread_local const char t_Tag = 0;
        return reinterpret_cast<std::uintptr_t>(&t_Tag);
    }

    static void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    void LockSlow() noexcept {
        // Exponential back-off: waiters that keep off the lock's cache line let its owner release
        // and retake it without a transfer, and keep many waiters from storming it at each release.
        int backoff = 1;
        for (int spent = 0; spent < m_Spins; spent += backoff) {
            for (int i = 0; i < backoff; ++i) Pause();
            std::uint32_t s = m_State.load(std::memory_order_relaxed);
            if (s == k_Free && m_State.compare_exchange_weak(s, k_Held, std::memory_order_acquire,
                                                             std::memory_order_relaxed))
                return;
            if (backoff < k_MaxBackoff) backoff *= 2;
        }
        // Sleep. Having slept, take the lock as contended: another sleeper may still be waiting.
        while (m_State.exchange(k_Contended, std::memory_order_acquire) != k_Free) m_State.wait(k_Contended);
    }

    std::atomic<std::uint32_t> m_State{k_Free};
    std::atomic<std::uintptr_t> m_Owner{0};
    std::uint32_t m_Depth = 0; // owner only
    const int m_Spins;
};

} // namespace VelmoraSDKSlim

#pragma once
// Move-only parameterless callable that keeps small captures inline, so queuing one does not
// allocate. Larger captures go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace VelmoraSDKSlim {

class InlineAction {
public:
    /// Captures up to this many bytes stay inline; with the callable's table that makes 48 bytes, so
    /// a queued action and its bookkeeping fit one cache line.
    static constexpr std::size_t k_InlineBytes = 40;

    InlineAction() noexcept = default;
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineAction> && std::is_invocable_v<D&>>>
    InlineAction(F&& i_Fn) { // NOLINT: implicit like std::function
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(m_Storage)) D(std::forward<F>(i_Fn));
            m_Ops = &s_InlineOps<D>;
        } else {
            ::new (static_cast<void*>(m_Storage)) D*(new D(std::forward<F>(i_Fn)));
            m_Ops = &s_HeapOps<D>;
        }
    }
    InlineAction(InlineAction&& i_O) noexcept { TakeFrom(i_O); }
    InlineAction& operator=(InlineAction&& i_O) noexcept {
        if (this != &i_O) {
            Reset();
            TakeFrom(i_O);
        }
        return *this;
    }
    InlineAction(const InlineAction&) = delete;
    InlineAction& operator=(const InlineAction&) = delete;
    ~InlineAction() { Reset(); }

    explicit operator bool() const { return m_Ops != nullptr; }
    /// Runs the callable; does nothing when empty.
    void operator()() {
        if (m_Ops) m_Ops->Invoke(m_Storage);
    }
    void Reset() noexcept {
        if (m_Ops) m_Ops->Destroy(m_Storage);
        m_Ops = nullptr;
    }

private:
    struct Ops {
        void (*Invoke)(void*);
        void (*Move)(void* i_From, void* o_To) noexcept;
        void (*Destroy)(void*) noexcept;
    };
    template <class D> static constexpr bool FitsInline() {
        return sizeof(D) <= k_InlineBytes && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    static inline constexpr Ops s_InlineOps{[](void* s) { (*std::launder(static_cast<D*>(s)))(); },
                                            [](void* from, void* to) noexcept {
                                                D* f = std::launder(static_cast<D*>(from));
                                                ::new (to) D(std::move(*f));
                                                f->~D();
                                            },
                                            [](void* s) noexcept { std::launder(static_cast<D*>(s))->~D(); }};
    template <class D>
    static inline constexpr Ops s_HeapOps{
        [](void* s) { (**std::launder(static_cast<D**>(s)))(); },
        [](void* from, void* to) noexcept { ::new (to) D*(*std::launder(static_cast<D**>(from))); },
        [](void* s) noexcept { delete *std::launder(static_cast<D**>(s)); }};

    void TakeFrom(InlineAction& i_O) noexcept {
        if (!i_O.m_Ops) return;
        i_O.m_Ops->Move(i_O.m_Storage, m_Storage);
        m_Ops = i_O.m_Ops;
        i_O.m_Ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char m_Storage[k_InlineBytes];
    const Ops* m_Ops = nullptr;
};

} // namespace VelmoraSDKSlim

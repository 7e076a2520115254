#pragma once
// Weak reference to an engine object that reads as none once the object is destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace th {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* i_Ptr) : m_Ptr(i_Ptr) {
        if (i_Ptr) m_Life = static_cast<const Object*>(i_Ptr)->Life();
    }
    Ref(T& i_Obj) : Ref(&i_Obj) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& i_Other) : Ref(i_Other.Get()) {}

    /// The object, or nullptr when it is none or destroyed.
    T* Get() const { return (m_Life && m_Life->Alive) ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// True when the reference was set to an object, even one destroyed since.
    bool WasSet() const { return m_Ptr != nullptr; }
    void Reset() {
        m_Ptr = nullptr;
        m_Life.reset();
    }

    friend bool operator==(const Ref& i_A, std::nullptr_t) { return i_A.Get() == nullptr; }
    template <class U> friend bool operator==(const Ref& i_A, const Ref<U>& i_B) {
        return i_A.Get() == i_B.Get();
    }
    friend bool operator==(const Ref& i_A, const T* i_B) { return i_A.Get() == i_B; }

private:
    T* m_Ptr = nullptr;
    std::shared_ptr<LifeBlock> m_Life;
};

/// Dynamic cast that keeps the weak semantics.
template <class To, class From> Ref<To> RefCast(const Ref<From>& i_From) {
    return Ref<To>(dynamic_cast<To*>(i_From.Get()));
}

} // namespace th

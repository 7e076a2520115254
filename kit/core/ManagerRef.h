#pragma once
// Reference from the managers root to a manager whose class lives in a later library (ads,
// analytics, storage, ...). It is declared here with only a forward declaration of T: the reference
// is held as a component Ref, and the typed access below compiles where T is complete, which is
// wherever a caller uses the manager. Reads as none once the manager is destroyed.
#include <cstddef>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

template <class T> class ManagerRef {
public:
    ManagerRef() = default;
    ManagerRef(std::nullptr_t) {}
    template <class U = T> ManagerRef(U* i_Manager) : m_Ref(static_cast<th::Component*>(i_Manager)) {}

    /// The manager, or nullptr when unset, destroyed or not a T.
    T* Get() const { return dynamic_cast<T*>(m_Ref.Get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Same answer as Get(): a component that is not a T reads as none here too.
    friend bool operator==(const ManagerRef& i_A, std::nullptr_t) { return i_A.Get() == nullptr; }

    /// The component referred to, whatever its type (for code that only knows an interface).
    th::Component* Component() const { return m_Ref.Get(); }
    th::Ref<th::Component>& Raw() { return m_Ref; }
    const th::Ref<th::Component>& Raw() const { return m_Ref; }

private:
    th::Ref<th::Component> m_Ref;
};

} // namespace VelmoraSDKSlim

namespace th {
/// Read from and copied like a component reference ("#id" in scene files).
template <class T> struct FieldCodec<VelmoraSDKSlim::ManagerRef<T>> {
    static void Read(const Json& j, VelmoraSDKSlim::ManagerRef<T>& o, LoadContext& c) {
        FieldCodec<Ref<Component>>::Read(j, o.Raw(), c);
    }
    static void Copy(const VelmoraSDKSlim::ManagerRef<T>& s, VelmoraSDKSlim::ManagerRef<T>& d,
                     CloneContext& c) {
        FieldCodec<Ref<Component>>::Copy(s.Raw(), d.Raw(), c);
    }
};
} // namespace th

#pragma once
#include <string>
#include <utility>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// One remote parameter: its key (also its preference-store key), its built-in default and its
/// value. Here Value is a plain field; the four concrete kinds map it onto the preference store.
/// Main thread only.
template <class T> class FirebaseGenericValueType {
public:
    using ValueType = T;

    /// The parameter's key.
    std::string Key;

    FirebaseGenericValueType() = default;
    /// Stores the key and the default; does not touch the preference store.
    FirebaseGenericValueType(std::string i_Key, T i_DefaultValue)
        : Key(std::move(i_Key)), m_DefaultValue(std::move(i_DefaultValue)) {}
    virtual ~FirebaseGenericValueType() = default;
    FirebaseGenericValueType(const FirebaseGenericValueType&) = default;
    FirebaseGenericValueType& operator=(const FirebaseGenericValueType&) = default;

    virtual T Value() const { return m_Value; }
    virtual void SetValue(T i_Value) { m_Value = std::move(i_Value); }

    const T& DefaultValue() const { return m_DefaultValue; }
    /// Replaces the default; with i_UpdateValue also assigns Value (which stores it, for the kinds).
    void SetToDefaultValue(T i_DefaultValue, bool i_UpdateValue) {
        m_DefaultValue = i_DefaultValue;
        if (i_UpdateValue) SetValue(std::move(i_DefaultValue));
    }

    static void Reflect(th::Reflector<FirebaseGenericValueType>& r) {
        r.Field("Key", &FirebaseGenericValueType::Key)
            .Field("m_DefaultValue", &FirebaseGenericValueType::m_DefaultValue);
    }

protected:
    T m_DefaultValue{};

private:
    T m_Value{};
};

} // namespace VelmoraSDKSlim

#pragma once
#include "kit/remoteconfig/FirebaseGenericValueType.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

/// A remote switch kept as the preference store's integer entry under Key: 1 or 0, true only when
/// exactly 1 (so a stored 2 reads false). Absent: the default. Main thread only.
class FirebaseBoolValue : public FirebaseGenericValueType<bool> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;

    bool Value() const override {
        return PreferenceStore::Current().GetInt(Key, m_DefaultValue ? 1 : 0) == 1;
    }
    void SetValue(bool i_Value) override { PreferenceStore::Current().SetInt(Key, i_Value ? 1 : 0); }

    static void Reflect(th::Reflector<FirebaseBoolValue>& r) { r.Base<FirebaseGenericValueType<bool>>(); }
};

} // namespace VelmoraSDKSlim

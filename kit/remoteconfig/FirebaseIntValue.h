#pragma once
#include <cstdint>

#include "kit/remoteconfig/FirebaseGenericValueType.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

/// A remote parameter kept as the preference store's integer entry under Key; no cache, every read
/// goes to the store. Absent, or stored as another kind: the default. Main thread only.
class FirebaseIntValue : public FirebaseGenericValueType<int32_t> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;

    int32_t Value() const override { return PreferenceStore::Current().GetInt(Key, m_DefaultValue); }
    void SetValue(int32_t i_Value) override { PreferenceStore::Current().SetInt(Key, i_Value); }

    static void Reflect(th::Reflector<FirebaseIntValue>& r) { r.Base<FirebaseGenericValueType<int32_t>>(); }
};

} // namespace VelmoraSDKSlim

#pragma once
#include "kit/remoteconfig/FirebaseGenericValueType.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

/// A remote parameter kept as the preference store's float entry under Key; no cache, every read
/// goes to the store. Absent, or stored as another kind: the default. Main thread only.
class FirebaseFloatValue : public FirebaseGenericValueType<float> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;

    float Value() const override { return PreferenceStore::Current().GetFloat(Key, m_DefaultValue); }
    void SetValue(float i_Value) override { PreferenceStore::Current().SetFloat(Key, i_Value); }

    static void Reflect(th::Reflector<FirebaseFloatValue>& r) { r.Base<FirebaseGenericValueType<float>>(); }
};

} // namespace VelmoraSDKSlim

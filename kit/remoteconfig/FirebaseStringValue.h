#pragma once
#include <string>

#include "kit/remoteconfig/FirebaseGenericValueType.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

/// A remote parameter kept as the preference store's string entry under Key; no cache, every read
/// goes to the store. Absent, or stored as another kind: the default. Main thread only.
class FirebaseStringValue : public FirebaseGenericValueType<std::string> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;

    std::string Value() const override { return PreferenceStore::Current().GetString(Key, m_DefaultValue); }
    void SetValue(std::string i_Value) override { PreferenceStore::Current().SetString(Key, i_Value); }

    static void Reflect(th::Reflector<FirebaseStringValue>& r) {
        r.Base<FirebaseGenericValueType<std::string>>();
    }
};

} // namespace VelmoraSDKSlim

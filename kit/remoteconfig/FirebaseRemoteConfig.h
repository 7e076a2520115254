#pragma once
#include "kit/remoteconfig/FirebaseRemoteConfigBase.h"

namespace VelmoraSDKSlim {

/// The game's parameter holder; adds no parameters of its own.
class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {
public:
    void SetDefaults() override { FirebaseRemoteConfigBase::SetDefaults(); }
    void RefrectPropertiesSafe() override {}

    static void Reflect(th::Reflector<FirebaseRemoteConfig>& r) { r.Base<FirebaseRemoteConfigBase>(); }
};

} // namespace VelmoraSDKSlim

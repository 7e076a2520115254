#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ads settings facade over the remote values; its members come with the ads manager.
class AdsMediation {
public:
    static void Reflect(th::Reflector<AdsMediation>&) {}
};

} // namespace VelmoraSDKSlim

#pragma once
#include "kit/sound/SoundManagerBase.h"

namespace VelmoraSDKSlim::SoundManagerV1 {

/// The game's sound manager; adds nothing to the kit's. Reached as SoundManager::Instance().
class SoundManager : public SoundManagerBase {
public:
    static void Reflect(th::Reflector<SoundManager>& r) { r.Base<SoundManagerBase>(); }
};

} // namespace VelmoraSDKSlim::SoundManagerV1

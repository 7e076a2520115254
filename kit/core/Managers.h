#pragma once
#include "kit/core/ManagersBase.h"

namespace VelmoraSDKSlim {

/// The game's managers root; adds nothing to the kit's.
class Managers : public ManagersBase {
public:
    static void Reflect(th::Reflector<Managers>& r) { r.Base<ManagersBase>(); }
};

} // namespace VelmoraSDKSlim

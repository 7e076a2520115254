#pragma once
#include "kit/menu/MenuManagerBase.h"

namespace VelmoraSDKSlim::MenuManagerV1 {

/// The game's menu manager; adds nothing to the kit's.
class MenuManager : public MenuManagerBase {
public:
    static void Reflect(th::Reflector<MenuManager>& r) { r.Base<MenuManagerBase>(); }
};

} // namespace VelmoraSDKSlim::MenuManagerV1

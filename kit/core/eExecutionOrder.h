#pragma once
#include "kit/core/eExecutionOrderBase.h"

namespace VelmoraSDKSlim {

/// The game's table; adds nothing to the kit's.
struct eExecutionOrder : eExecutionOrderBase {};

} // namespace VelmoraSDKSlim

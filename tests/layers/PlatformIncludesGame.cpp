// Compiled as a platform/ file: the game's headers must not be found.
#include "platform/core/Log.h"
#ifndef TH_PROBE_CONTROL
#include "game/flow/GameFlowTypes.h"
#endif

// Compiled as a kit/ file: the game's headers must not be found.
#include "kit/core/InvokeSafe.h"
#include "platform/core/Log.h"
#ifndef TH_PROBE_CONTROL
#include "game/flow/GameFlowTypes.h"
#endif

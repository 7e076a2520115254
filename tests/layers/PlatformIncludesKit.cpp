// Compiled as a platform/ file: the kit's headers must not be found.
#include "platform/core/Log.h"
#ifndef TH_PROBE_CONTROL
#include "kit/core/InvokeSafe.h"
#endif

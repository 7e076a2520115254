/*
 * Enters VideoPlayer as a component in the process-wide TypeRegistry, under its class name.
 */
#include "platform/video/VideoTypes.h"

#include "platform/assets/Reflection.h"
#include "platform/video/VideoPlayer.h"

namespace th {

void RegisterVideoTypes() { TypeRegistry::Instance().RegisterComponent<VideoPlayer>("VideoPlayer"); }

} // namespace th

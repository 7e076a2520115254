/*
 * Looks the system up on the current engine per call, caching no pointer.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"

namespace th {

TweenSystem& Tweens::System() { return Engine::Get().GetOrAddSystem<TweenSystem>(); }

} // namespace th

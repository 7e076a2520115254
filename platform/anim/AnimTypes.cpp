/*
 * Makes Animator available by name through the shared type registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"

namespace th {

void RegisterAnimTypes() { TypeRegistry::Instance().RegisterComponent<Animator>("Animator"); }

} // namespace th

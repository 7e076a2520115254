/*
 * Registers the live editor component with the shared type registry as "LiveEdit".
 */
#include "game/liveedit/LiveEditTypes.h"

#include "game/liveedit/LiveEdit.h"
#include "platform/assets/Reflection.h"

void RegisterLiveEditTypes() { th::TypeRegistry::Instance().RegisterComponent<LiveEdit>("LiveEdit"); }

#include "kit/storage/KitStorageTypes.h"

namespace VelmoraSDKSlim {

// Nothing concrete to register yet: the storage manager's component is the game's class, and the
// sound and haptic managers that share this library register here once they land.
void RegisterKitStorageTypes() {}

} // namespace VelmoraSDKSlim

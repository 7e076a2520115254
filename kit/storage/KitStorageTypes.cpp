#include "kit/storage/KitStorageTypes.h"

namespace VelmoraSDKSlim {

// Nothing concrete to register: the storage manager's component is the game's class (see
// RegisterGameStorageTypes); the sound and haptic managers register in RegisterKitSoundTypes.
void RegisterKitStorageTypes() {}

} // namespace VelmoraSDKSlim

#pragma once

namespace VelmoraSDKSlim {

/// Registers the kit's sound and haptics components ("SoundManager", "HapticManager", and
/// "ImageToggle" where the UI library is built) with th::TypeRegistry. Idempotent; main thread.
void RegisterKitSoundTypes();

} // namespace VelmoraSDKSlim

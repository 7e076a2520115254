/*
 * Resolves the preference store of an engine, adding the system that holds it on demand.
 */
#include "kit/storage/PreferenceStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/PreferencesSystem.h"

namespace VelmoraSDKSlim {

th::IPreferenceStore& PreferenceStore::Of(th::Engine& i_Engine) {
    if (auto* system = i_Engine.FindSystem<th::PreferencesSystem>()) return system->Store();
    th::Log::Info("No preference store installed: keeping preferences in memory for this run");
    // Later calls find this system in the check above, so they share its values and do not log
    // again.
    return i_Engine.AddSystem<th::PreferencesSystem>().Store();
}

th::IPreferenceStore& PreferenceStore::Current() { return Of(th::Engine::Get()); }

} // namespace VelmoraSDKSlim

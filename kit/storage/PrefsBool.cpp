/*
 * Maps booleans to integers in the current engine's preference store.
 */
#include "kit/storage/PrefsBool.h"

#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

bool PrefsBool::GetBool(std::string_view i_Key, bool i_Default) {
    th::IPreferenceStore& store = PreferenceStore::Current();
    // i_Default covers absent keys only: a stored 2 reads false even when i_Default is true.
    if (!store.HasKey(i_Key)) return i_Default;
    return store.GetInt(i_Key, 0) == 1;
}

void PrefsBool::SetBool(std::string_view i_Key, bool i_State) {
    PreferenceStore::Current().SetInt(i_Key, i_State ? 1 : 0);
}

} // namespace VelmoraSDKSlim

/*
 * Decides whether a feedback popup opens on the current level, keeping the last level shown in the
 * preference store.
 */
#include "kit/engagement/FeedbackPopupOpenBasicLogic.h"

#include <algorithm>

#include "kit/storage/PreferenceStore.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

bool FeedbackPopupOpenBasicLogic::ShouldOpen() {
    const int level = RootStorage().CurrentLevel();
    if (std::find(OpenOnLevels.begin(), OpenOnLevels.end(), level) == OpenOnLevels.end()) return false;
    th::IPreferenceStore& store = PreferenceStore::Current();
    // Only the latest level is kept: with 3 and 5 listed, levels 3, 3, 5, 3 answer true, false,
    // true, true.
    if (level == store.GetInt(k_LastLevelShownKey, 0)) return false;
    store.SetInt(k_LastLevelShownKey, level);
    return true;
}

} // namespace VelmoraSDKSlim

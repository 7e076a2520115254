#pragma once
#include <string>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The general section of the game settings: the fields the running game reads.
class GeneralEditor {
public:
    /// Process-wide log output on or off (the managers root applies it).
    bool IsDebugEnabled = true;
    /// AppsFlyer developer key; AppsFlyer reports only when it is set.
    std::string AppsFlyerId;
    std::string AdjustId;
    std::string AppMetricaId;
    /// The app's identifier in the Google Play store.
    std::string GooglePlayId;
    /// The app's identifier in Apple's App Store.
    std::string AppStoreId;

    /// Opens this app's store page through the engine's store-page opener (IStorePageOpener); logs a
    /// warning and does nothing when none is registered. Main thread.
    void OpenAppStoreURL() const;

    static void Reflect(th::Reflector<GeneralEditor>& r) {
        r.Field("IsDebugEnabled", &GeneralEditor::IsDebugEnabled)
            .Field("AppsFlyerId", &GeneralEditor::AppsFlyerId)
            .Field("AdjustId", &GeneralEditor::AdjustId)
            .Field("AppMetricaId", &GeneralEditor::AppMetricaId)
            .Field("GooglePlayId", &GeneralEditor::GooglePlayId)
            .Field("AppStoreId", &GeneralEditor::AppStoreId);
    }
};

} // namespace VelmoraSDKSlim

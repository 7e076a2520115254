/*
 * Gathers the kit's settings sections, held by value, into one asset reached through the singleton
 * base's Instance(). Reflect names the sections as fields, and each section's own Reflect
 * describes what lies inside it. The debug-log switch of the General section is also offered
 * through IDebugLogSettings, so a caller can read it by interface.
 */
#pragma once
#include "kit/config/AdsMediationEditor.h"
#include "kit/config/AnalyticsEditor.h"
#include "kit/config/GeneralEditor.h"
#include "kit/config/RateUsEditor.h"
#include "kit/config/RemoteSettingsEditor.h"
#include "kit/config/ScreenshotsEditor.h"
#include "kit/config/SingletonConfigAsset.h"
#include "kit/config/SyncEditor.h"
#include "kit/core/IDebugLogSettings.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The kit's settings asset: debug logging, service identifiers, ads, analytics and rate-us.
class GameSettings : public SingletonConfigAsset<GameSettings>, public IDebugLogSettings {
public:
    GeneralEditor General;
    ScreenshotsEditor Screenshots;
    AdsMediationEditor AdsMediation;
    RemoteSettingsEditor RemoteSettings;
    AnalyticsEditor Analytics;
    RateUsEditor RateUs;
    SyncEditor Sync;

    // Reads the field on each call, so a change to General.IsDebugEnabled shows at the next query.
    bool IsDebugLogEnabled() const override { return General.IsDebugEnabled; }

    static void Reflect(th::Reflector<GameSettings>& r) {
        r.Field("General", &GameSettings::General)
            .Field("Screenshots", &GameSettings::Screenshots)
            .Field("AdsMediation", &GameSettings::AdsMediation)
            .Field("RemoteSettings", &GameSettings::RemoteSettings)
            .Field("Analytics", &GameSettings::Analytics)
            .Field("RateUs", &GameSettings::RateUs)
            .Field("Sync", &GameSettings::Sync);
    }
};

} // namespace VelmoraSDKSlim

/*
 * Groups two tooling sections in a singleton asset of their own, apart from GameSettings.
 */
#pragma once
#include "kit/config/AnalyticsData.h"
#include "kit/config/SingletonConfigAsset.h"
#include "kit/config/SyncData.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Editor tooling's settings asset.
class GameSettingsData : public SingletonConfigAsset<GameSettingsData> {
public:
    // The type is qualified because the member shares its name, which hides the class inside this
    // scope.
    VelmoraSDKSlim::SyncData SyncData;
    VelmoraSDKSlim::AnalyticsData AnalyticsData;

    static void Reflect(th::Reflector<GameSettingsData>& r) {
        r.Field("SyncData", &GameSettingsData::SyncData)
            .Field("AnalyticsData", &GameSettingsData::AnalyticsData);
    }
};

} // namespace VelmoraSDKSlim

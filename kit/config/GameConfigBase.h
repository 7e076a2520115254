#pragma once
#include "kit/config/AdsMediation.h"
#include "kit/config/ResolutionsData.h"
#include "kit/config/SingletonConfigAsset.h"
#include "platform/assets/Reflection.h"

class GameConfig; // the game's configuration asset (game/config)

namespace VelmoraSDKSlim {

/// Kit part of the game's configuration asset; GameConfig::Instance() reaches it.
class GameConfigBase : public SingletonConfigAsset<::GameConfig> {
public:
    VelmoraSDKSlim::AdsMediation AdsMediation;
    VelmoraSDKSlim::ResolutionsData ResolutionsData;

    static void Reflect(th::Reflector<GameConfigBase>& r) {
        r.Field("AdsMediation", &GameConfigBase::AdsMediation)
            .Field("ResolutionsData", &GameConfigBase::ResolutionsData);
    }
};

} // namespace VelmoraSDKSlim

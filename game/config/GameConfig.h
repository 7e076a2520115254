/*
 * Gathers the game's setting groups into one asset on top of the kit's base config. Each group is
 * held by value, so code reads a setting straight through the loaded instance, as in
 * config->Camera.MouvementSpeed, while Reflect exposes the groups by name.
 */
#pragma once
#include "game/config/CameraVariablesEditor.h"
#include "game/config/DebugVariablesEditor.h"
#include "game/config/GamePlayVariablesEditor.h"
#include "game/config/HUDVariablesEditor.h"
#include "game/config/InputVariablesEditor.h"
#include "game/config/LevelsVariablesEditor.h"
#include "game/config/PlayerVariablesEditor.h"
#include "kit/config/GameConfigBase.h"
#include "platform/assets/Reflection.h"

/// The game's configuration asset; GameConfig::Instance() is the loaded one.
class GameConfig : public VelmoraSDKSlim::GameConfigBase {
public:
    // Code that reads a group through Instance() checks it for null first, as there may be no
    // config asset.
    DebugVariablesEditor Debug;
    InputVariablesEditor Input;
    GamePlayVariablesEditor GamePlay;
    LevelsVariablesEditor Levels;
    HUDVariablesEditor HUD;
    PlayerVariablesEditor Player;
    CameraVariablesEditor Camera;

    static void Reflect(th::Reflector<GameConfig>& r) {
        r.Base<VelmoraSDKSlim::GameConfigBase>()
            .Field("Debug", &GameConfig::Debug)
            .Field("Input", &GameConfig::Input)
            .Field("GamePlay", &GameConfig::GamePlay)
            .Field("Levels", &GameConfig::Levels)
            .Field("HUD", &GameConfig::HUD)
            .Field("Player", &GameConfig::Player)
            .Field("Camera", &GameConfig::Camera);
    }
};

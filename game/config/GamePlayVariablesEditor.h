#pragma once
#include "kit/config/GamePlayVariablesEditorBase.h"
#include "platform/assets/Reflection.h"

/// Movement speeds and the cleaning threshold.
class GamePlayVariablesEditor : public VelmoraSDKSlim::GamePlayVariablesEditorBase {
public:
    float MouvementSpeed = 5;
    float RotationSpeed = 20;
    float MouvementSpeedWhileHolding = 5;
    /// Share of the floor's painted area that counts as all of the blood.
    float BloodToFloorRatio = 0.02f;

    static void Reflect(th::Reflector<GamePlayVariablesEditor>& r) {
        using G = GamePlayVariablesEditor;
        r.Base<VelmoraSDKSlim::GamePlayVariablesEditorBase>()
            .Field("MouvementSpeed", &G::MouvementSpeed)
            .Field("RotationSpeed", &G::RotationSpeed)
            .Field("MouvementSpeedWhileHolding", &G::MouvementSpeedWhileHolding)
            .Field("BloodToFloorRatio", &G::BloodToFloorRatio);
    }
};

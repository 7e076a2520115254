#pragma once
// The level's hydrant, on the scene object tagged "WaterSource": lights its indicator once the last
// body is disposed of, hands out the hose (an instance of RopeTemplate spawned under it, whose first
// child, the hose end, goes into the cleaner's hand) and takes it back. The hose end carries the
// water painter and the spray. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class WaterHydrant : public th::Component {
public:
    /// The hose: a rope whose root holds, as its first child, the hose end.
    th::Ref<th::Template> RopeTemplate;
    /// The root of the current hose instance, and its end (held in the hand while in use).
    th::Ref<th::GameObject> WaterHoes;
    th::Ref<th::GameObject> WaterHoesEnd;
    /// The hose end's local rotation in the hand, Euler degrees.
    th::Vector3 LEulerOffset{0, 0, 0};
    /// The current hose instance, or none.
    th::Ref<th::GameObject> RopeInstance;
    /// The indicator over the hydrant that invites the player to take the hose.
    th::Ref<th::GameObject> Indication;

    static void Reflect(th::Reflector<WaterHydrant>& r);

    /// Hides the indicator and listens for disposals.
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the indicator once every body is disposed of (GameManager::ThrewAllBodies).
    void ShowIndication();
    /// Spawns the hose (or reuses the live one) and puts its end into i_Hands.
    void Use(th::GameObject* i_Hands);
    /// Takes the hose end back, hides the hose and destroys the instance at the end of the frame.
    void Release();

    static constexpr const char* k_WaterSoundName = "WaterSound";
};

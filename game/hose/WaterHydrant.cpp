#include "game/hose/WaterHydrant.h"

#include <algorithm>
#include <stdexcept>

#include "game/flow/GameManager.h"
#include "game/sound/GameSounds.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

void WaterHydrant::Reflect(th::Reflector<WaterHydrant>& r) {
    r.Field("RopeTemplate", &WaterHydrant::RopeTemplate)
        .Field("WaterHoes", &WaterHydrant::WaterHoes)
        .Field("WaterHoesEnd", &WaterHydrant::WaterHoesEnd)
        .Field("LEulerOffset", &WaterHydrant::LEulerOffset)
        .Field("RopeInstance", &WaterHydrant::RopeInstance)
        .Field("Indication", &WaterHydrant::Indication);
}

void WaterHydrant::OnEnable() {
    Component::OnEnable();
    if (th::GameObject* indication = Indication.Get()) indication->SetActive(false);
    GameManager::OnBodyThrown.Add(this, &WaterHydrant::ShowIndication);
}

void WaterHydrant::OnDisable() {
    Component::OnDisable();
    GameManager::OnBodyThrown.Remove(this, &WaterHydrant::ShowIndication);
    // Ends the sound repeat here too, so disabling the hydrant with the hose out leaves no clip
    // restarting.
    CancelInvoke(k_WaterSoundName);
}

void WaterHydrant::ShowIndication() {
    // The event comes with each disposal, after the counters are updated, so the flag is current
    // and stays false until the last body.
    if (!GameManager::Instance()->ThrewAllBodies) return;
    if (th::GameObject* indication = Indication.Get()) indication->SetActive(true);
}

void WaterHydrant::Use(th::GameObject* i_Hands) {
    // The end is the first child only of a fresh hose: once in a hand it has left the root, whose
    // first child is then a rope point.
    const bool reused = RopeInstance && WaterHoes.Get() == RopeInstance.Get() && WaterHoesEnd;
    if (!RopeInstance) {
        const th::Template* hose = RopeTemplate.Get();
        if (!hose)
            throw std::logic_error("WaterHydrant on '" + GetGameObject().Path() +
                                   "': RopeTemplate is not set");
        RopeInstance = th::Instantiate(*hose, &GetGameObject());
    }
    th::GameObject* root = RopeInstance.Get();
    WaterHoes = root;
    if (!reused) WaterHoesEnd = root->ChildCount() > 0 ? root->Child(0) : nullptr;
    root->SetActive(true);
    if (th::GameObject* end = WaterHoesEnd.Get(); end && i_Hands) {
        end->SetParent(i_Hands, false);
        end->GetTransform().SetLocalPosition(th::Vector3(0));
        end->GetTransform().SetLocalEulerAngles(LEulerOffset);
    }
    // The water runs while the hose is out: its clip again each time it ends.
    if (!IsInvoking(k_WaterSoundName)) {
        const float length = GameSounds::Length(eGameSound::Water);
        if (length > 0)
            InvokeRepeating([] { GameSounds::Play(eGameSound::Water); }, 0, std::max(length, 0.1f),
                            k_WaterSoundName);
    }
}

void WaterHydrant::Release() {
    CancelInvoke(k_WaterSoundName);
    th::GameObject* root = WaterHoes.Get();
    // The end goes back under the root before the root is destroyed, otherwise it would stay
    // behind in the hand.
    if (th::GameObject* end = WaterHoesEnd.Get(); end && root) {
        end->SetParent(root, false);
        end->GetTransform().SetLocalPosition(th::Vector3(0));
    }
    if (root) root->SetActive(false);
    if (th::GameObject* instance = RopeInstance.Get()) GetEngine().Destroy(instance);
    // Gone from now on, though freed at the end of the frame: the next Use spawns a fresh hose.
    RopeInstance.Reset();
}

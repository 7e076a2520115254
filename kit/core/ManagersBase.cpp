/*
 * Describes the managers root's fields for reflection, sets the process-wide log switch in its
 * creation event, and offers scene reload and level shortcuts. Both shortcuts go through
 * RootGameFlow, which looks up the registered root on each call, so they act on that root's game
 * manager whichever instance they are called on.
 */
#include "kit/core/ManagersBase.h"

#include <stdexcept>
#include <string>

#include "kit/core/ConfigAssetLookup.h"
#include "kit/core/IDebugLogSettings.h"
#include "kit/core/IGameFlow.h"
#include "kit/core/Managers.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

namespace {
// The registered root's game manager (Instance never returns none: it finds or creates the root).
IGameFlow& RootGameFlow() {
    Managers& root = *Managers::Instance();
    // Component() is used because the game manager's class is only forward-declared here, so the
    // reference's typed access would not compile. The cast yields null for an unset or destroyed
    // manager as well as for one without IGameFlow, so all three reach the throw.
    if (auto* flow = dynamic_cast<IGameFlow*>(root.GameManager.Component())) return *flow;
    throw std::logic_error("Managers: no game manager is set on '" + root.GetGameObject().Path() + "'");
}
} // namespace

void ManagersBase::Reflect(th::Reflector<ManagersBase>& r) {
    r.Base<Singleton<Managers>>()
        .Field("IsHapticEnabled", &ManagersBase::IsHapticEnabled)
        .Field("SplashScreen", &ManagersBase::SplashScreen)
        .Field("Ads", &ManagersBase::Ads)
        .Field("Analytics", &ManagersBase::Analytics)
        .Field("RemoteSettings", &ManagersBase::RemoteSettings)
        .Field("Storage", &ManagersBase::Storage)
        .Field("GameManager", &ManagersBase::GameManager)
        .Field("HapticManager", &ManagersBase::HapticManager)
        .Field("InteractionManager", &ManagersBase::InteractionManager)
        .Field("DummyReferences", &ManagersBase::DummyReferences);
}

void ManagersBase::ReloadScene() {
    th::Engine& engine = GetEngine();
    engine.LoadScene(engine.ActiveScene().Name());
}

void ManagersBase::SimulateLevelFailed() { RootGameFlow().GameOver(true); }

void ManagersBase::SimulateLevelCompleted() { RootGameFlow().LevelCompleted(); }

void ManagersBase::OnCreatedEvent() {
    Singleton<Managers>::OnCreatedEvent();
    if (const IDebugLogSettings* settings = FindConfigAsset<IDebugLogSettings>()) {
        th::Log::SetEnabled(settings->IsDebugLogEnabled());
    } else {
        // Without a settings asset the output stays as it is rather than failing the start-up.
        th::Log::Warning("Managers: no game settings asset found; log output left unchanged");
    }
}

} // namespace VelmoraSDKSlim

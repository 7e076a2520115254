#pragma once
// The managers root: a scene object whose children carry the kit's managers; code reaches them as
// Managers::Instance()->Storage and so on. Main thread only.
#include <vector>

#include "kit/core/ManagerRef.h"
#include "kit/core/ManagerTypes.h"
#include "kit/core/Singleton.h"
#include "platform/assets/Asset.h"

namespace VelmoraSDKSlim {

class Managers;

class ManagersBase : public Singleton<Managers> {
public:
    /// Master switch for vibration: the haptic manager vibrates only while it is set.
    bool IsHapticEnabled = false;
    ManagerRef<SplashScreenManager> SplashScreen;
    ManagerRef<AdsManager> Ads;
    ManagerRef<AnalyticsManager> Analytics;
    ManagerRef<RemoteSettingsManager> RemoteSettings;
    ManagerRef<::StorageManager> Storage;
    ManagerRef<::GameManager> GameManager;
    ManagerRef<VelmoraSDKSlim::HapticManager> HapticManager;
    ManagerRef<VelmoraSDKSlim::InteractionManager> InteractionManager;
    /// Configuration assets held by the root, which keeps them loaded while it exists.
    std::vector<th::Ref<th::Asset>> DummyReferences;

    /// Loads the active scene again by its name, replacing the loaded scene.
    void ReloadScene();
    /// Fails the level with no continue offered. Throws std::logic_error when the root has no game
    /// manager that takes part in the game flow.
    void SimulateLevelFailed();
    /// Completes the level; throws as SimulateLevelFailed.
    void SimulateLevelCompleted();

    /// Switches the process-wide log output from the game settings' debug switch.
    void OnCreatedEvent() override;

    static void Reflect(th::Reflector<ManagersBase>& r);
};

} // namespace VelmoraSDKSlim

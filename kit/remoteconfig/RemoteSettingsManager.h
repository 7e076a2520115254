#pragma once
// Owns the remote parameters and announces once per run that the remote configuration is settled:
// when a fetch completes, or FirebaseRemoteConfigTimeout seconds after the Firebase-ready signal.
#include "kit/core/Singleton.h"
#include "kit/remoteconfig/FirebaseRemoteConfig.h"
#include "kit/remoteconfig/FirebaseRemoteConfigUpdatedEvent.h"
#include "platform/core/Event.h"

namespace VelmoraSDKSlim {

/// Reached as RemoteSettingsManager::Instance() or Managers::Instance()->RemoteSettings.
/// Main thread only (the announcement, the time-out and the fetch completion all run there).
class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
public:
    /// The announcement. Holds one do-nothing handler from the start, so a raise never meets an
    /// empty list; handlers run in the order added.
    static inline th::Event<bool> OnFirebaseRemotConfigUpdated;

    /// Seconds (game clock) after the Firebase-ready signal at which the announcement is forced.
    float FirebaseRemoteConfigTimeout = 3;
    /// Inside the editor: start no fetch (the time-out still announces).
    bool IgnoreRemoteConfigInEditor = false;
    /// The parameter values, made with the manager.
    VelmoraSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;

    /// Records the snapshot, runs the one-time flush and the debug dump.
    void OnCreatedEvent() override;
    /// Listens to the Firebase-ready signal while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Drops fetches still in flight: the memory stays until the end of the frame, the values do not.
    void OnDestroy() override;

    /// Starts the fetch (unless ignored in the editor) and schedules the time-out.
    void OnFirebaseInitialized();
    /// The fetch's completion: the first call announces, later ones do nothing.
    void onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated);
    /// The time-out: announces with false unless already announced.
    void onFirebaseRemotConfigUpdatedCompletionDelayed();

    /// FetchTimeSpanHours = 6.
    void SetProductionMode();
    /// FetchTimeSpanHours = 0.
    void SetTestMode();
    /// Deletes every entry of the preference store: parameters, counters and settings alike.
    void ClearAllPrefs();

    /// Whether the announcement has been made this run.
    bool IsAnnounced() const { return m_IsFirebaseRemoteCalled; }
    /// Whether this runs inside the engine's editor (tools set it; the game never does).
    bool IsRunningInEditor() const { return m_IsRunningInEditor; }
    void SetRunningInEditor(bool i_InEditor) { m_IsRunningInEditor = i_InEditor; }

    static void Reflect(th::Reflector<RemoteSettingsManager>& r);

private:
    static constexpr const char* k_TimeoutInvokeName = "onFirebaseRemotConfigUpdatedCompletionDelayed";
    static void NoOp(bool) {}
    static inline const bool s_Seeded =
        (OnFirebaseRemotConfigUpdated.Add(&RemoteSettingsManager::NoOp), true);

    bool m_IsFirebaseRemoteCalled = false;
    bool m_IsRunningInEditor = false;
    bool m_IsListening = false;
};

/// The managers root's remote settings manager; throws std::logic_error when none is set. Main thread.
RemoteSettingsManager& RootRemoteSettings();

} // namespace VelmoraSDKSlim

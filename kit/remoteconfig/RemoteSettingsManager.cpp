/*
 * Turns the Firebase-ready signal into one announcement that the remote configuration is settled.
 * The signal starts a fetch and a timer, and both end in the same completion method, where a flag
 * lets the first one through. Enabling and disabling add and remove the signal handler, and a
 * second flag keeps the two calls paired. Destruction drops the pending fetches, because their
 * results would be written into values owned here.
 */
#include "kit/remoteconfig/RemoteSettingsManager.h"

#include "kit/core/AnalyticsSignals.h"
#include "kit/core/ManagerAccess.h"
#include "kit/core/ManagersBase.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/device/IPreferenceStore.h"

namespace VelmoraSDKSlim {

RemoteSettingsManager& RootRemoteSettings() {
    return RequireManager<RemoteSettingsManager>(Root().RemoteSettings.Component(), "RemoteSettings");
}

void RemoteSettingsManager::OnCreatedEvent() {
    Singleton<RemoteSettingsManager>::OnCreatedEvent();
    FirebaseRemoteConfig.SetUp();
}

void RemoteSettingsManager::OnEnable() {
    Singleton<RemoteSettingsManager>::OnEnable();
    // A duplicate that destroyed itself at creation must not answer the signal meanwhile.
    if (IsDestroyed() || m_IsListening) return;
    AnalyticsSignals::OnFirebaseInitializedEvent.Add(this, &RemoteSettingsManager::OnFirebaseInitialized);
    m_IsListening = true;
}

void RemoteSettingsManager::OnDisable() {
    Singleton<RemoteSettingsManager>::OnDisable();
    if (!m_IsListening) return;
    AnalyticsSignals::OnFirebaseInitializedEvent.Remove(this, &RemoteSettingsManager::OnFirebaseInitialized);
    m_IsListening = false;
}

void RemoteSettingsManager::OnDestroy() {
    Singleton<RemoteSettingsManager>::OnDestroy();
    FirebaseRemoteConfig.DropPendingFetches();
}

void RemoteSettingsManager::OnFirebaseInitialized() {
    FirebaseRemoteConfig.OnFirebaseInitialized();
    // Skipping the fetch needs both conditions; the timer below is set either way, so listeners
    // still hear false.
    if (!(IsRunningInEditor() && IgnoreRemoteConfigInEditor)) {
        // The completion may come after this manager is gone; the Ref notices.
        th::Ref<RemoteSettingsManager> self(this);
        FirebaseRemoteConfig.Fetch([self](bool i_IsUpdated) {
            if (RemoteSettingsManager* m = self.Get()) m->onFirebaseRemotConfigUpdatedCompletion(i_IsUpdated);
        });
    }
    Invoke([this] { onFirebaseRemotConfigUpdatedCompletionDelayed(); }, FirebaseRemoteConfigTimeout,
           k_TimeoutInvokeName);
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated) {
    if (m_IsFirebaseRemoteCalled) return;
    // Set before the raise, so a handler that leads back here does not announce again. If the
    // timer fires at 3 s and the fetch ends at 5 s with true, listeners hear false once and the
    // later true is dropped.
    m_IsFirebaseRemoteCalled = true;
    // Cancelling works by name, so it must be the one given to Invoke.
    CancelInvoke(k_TimeoutInvokeName);
    OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletionDelayed() {
    onFirebaseRemotConfigUpdatedCompletion(false);
}

void RemoteSettingsManager::SetProductionMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 6; }
void RemoteSettingsManager::SetTestMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 0; }

void RemoteSettingsManager::ClearAllPrefs() { PreferenceStore::Of(GetEngine()).DeleteAll(); }

void RemoteSettingsManager::Reflect(th::Reflector<RemoteSettingsManager>& r) {
    r.Base<Singleton<RemoteSettingsManager>>()
        .Field("FirebaseRemoteConfigTimeout", &RemoteSettingsManager::FirebaseRemoteConfigTimeout)
        .Field("IgnoreRemoteConfigInEditor", &RemoteSettingsManager::IgnoreRemoteConfigInEditor)
        .Field("FirebaseRemoteConfig", &RemoteSettingsManager::FirebaseRemoteConfig);
}

} // namespace VelmoraSDKSlim

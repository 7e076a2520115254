/*
 * Runs the start-up of the parameter holder and passes fetches to an attached source. SetUp must
 * keep its order: the snapshot supplies the keys that the flush deletes, and the log prints
 * whatever snapshot the flush leaves. The parameter values themselves live in the preference
 * store, so ConfigDefaults is only a copy taken at that moment.
 */
#include "kit/remoteconfig/FirebaseRemoteConfigBase.h"

#include "kit/remoteconfig/RemoteConfigSource.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

// Makes the source forget this holder while its members still exist, so that no late completion
// reaches a destroyed object.
FirebaseRemoteConfigBase::~FirebaseRemoteConfigBase() { DropPendingFetches(); }

void FirebaseRemoteConfigBase::DropPendingFetches() {
    if (RemoteConfigSource* source = m_Source.Get()) source->Forget(*this);
}

void FirebaseRemoteConfigBase::SetUp() {
    SetDefaults();
    flushDeviceConfigIfNeeded();
    PrintRemoteConfigValues();
}

void FirebaseRemoteConfigBase::SetDefaults() {
    // Value() prefers what is stored: MaxContinueAmount with a stored 3 is recorded as 3, and as
    // its built-in 1 only when nothing is stored.
    ForEachValue([this](auto& i_Value) { ConfigDefaults.Add(i_Value.Key, RemoteValue(i_Value.Value())); });
}

void FirebaseRemoteConfigBase::flushDeviceConfigIfNeeded() {
    th::IPreferenceStore& store = PreferenceStore::Current();
    // A missing marker reads as "-1", so a first run with the text "1" wipes once; the next run
    // finds "1" and returns here.
    if (store.GetString(k_FlushDeviceConfigKey, "-1") == FlushDeviceConfig) return;
    // The marker goes in after the wipe: a run cut short in between wipes again next time instead
    // of keeping stale values for good.
    for (const auto& entry : ConfigDefaults) store.DeleteKey(entry.first);
    store.SetString(k_FlushDeviceConfigKey, FlushDeviceConfig);
    // SetDefaults throws on a key that is already present, so the snapshot is emptied first. With
    // the stored entries gone, it now records the built-in defaults.
    ConfigDefaults.Clear();
    SetDefaults();
}

void FirebaseRemoteConfigBase::PrintRemoteConfigValues() {
    std::string text =
        "Firebase-RemoteConfig-DefaultValues (Vars: " + std::to_string(ConfigDefaults.Count()) + "):\n";
    for (const auto& [key, value] : ConfigDefaults) text += key + " = " + RemoteValueText(value) + "\n";
    th::Log::Info(text);
}

void FirebaseRemoteConfigBase::Fetch(FirebaseRemoteConfigUpdatedEvent i_CompletionHandler) {
    if (RemoteConfigSource* source = m_Source.Get()) source->Fetch(*this, std::move(i_CompletionHandler));
}

void FirebaseRemoteConfigBase::SetSource(RemoteConfigSource* i_Source) { m_Source = i_Source; }

void FirebaseRemoteConfigBase::Reflect(th::Reflector<FirebaseRemoteConfigBase>& r) {
    r.Field("FetchTimeSpanHours", &FirebaseRemoteConfigBase::FetchTimeSpanHours)
        .Field("FlushDeviceConfig", &FirebaseRemoteConfigBase::FlushDeviceConfig)
        .Field("ConfigVersion", &FirebaseRemoteConfigBase::ConfigVersion)
        .Field("MaxContinueAmount", &FirebaseRemoteConfigBase::MaxContinueAmount)
        .Field("ABTestVersion", &FirebaseRemoteConfigBase::ABTestVersion)
        .Field("IsAdsEnabled", &FirebaseRemoteConfigBase::IsAdsEnabled)
        .Field("IsBannerEnabled", &FirebaseRemoteConfigBase::IsBannerEnabled)
        .Field("IsInterstitialEnabled", &FirebaseRemoteConfigBase::IsInterstitialEnabled)
        .Field("IsRewardVideosEnabled", &FirebaseRemoteConfigBase::IsRewardVideosEnabled)
        .Field("InterstitalSessionStartEnabled", &FirebaseRemoteConfigBase::InterstitalSessionStartEnabled)
        .Field("InterstitialLevelCompleteCounter",
               &FirebaseRemoteConfigBase::InterstitialLevelCompleteCounter)
        .Field("InterstitialLevelFailedCounter", &FirebaseRemoteConfigBase::InterstitialLevelFailedCounter)
        .Field("InterstitialMinLevel", &FirebaseRemoteConfigBase::InterstitialMinLevel)
        .Field("RewardVideoCoolDown", &FirebaseRemoteConfigBase::RewardVideoCoolDown)
        .Field("InterstitialCoolDown", &FirebaseRemoteConfigBase::InterstitialCoolDown)
        .Field("IsTestSuiteEnabled", &FirebaseRemoteConfigBase::IsTestSuiteEnabled)
        .Field("IsRateUsEnabled", &FirebaseRemoteConfigBase::IsRateUsEnabled);
}

} // namespace VelmoraSDKSlim

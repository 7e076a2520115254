// Remote-config documents applied to the remote settings manager's parameters over an in-memory
// store: a bad document or member is skipped with a warning, never a crash.
#include "fuzz/FuzzAssets.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/Engine.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    th::Engine engine;
    auto* manager =
        engine.CreateObject("RemoteSettings")->AddComponent<VelmoraSDKSlim::RemoteSettingsManager>();
    VelmoraSDKSlim::RemoteConfigSource::Apply(manager->FirebaseRemoteConfig,
                                              std::string_view(reinterpret_cast<const char*>(i_Data), i_Size),
                                              "fuzz");
    return 0;
}

#pragma once
#include <string>

namespace VelmoraSDKSlim {

/// Opens an app's store page. The library that owns the store-page opener registers one with
/// the engine: engine.AliasSystem<IStorePageOpener>(system). Main thread.
class IStorePageOpener {
public:
    virtual ~IStorePageOpener() = default;
    virtual void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) = 0;
};

} // namespace VelmoraSDKSlim

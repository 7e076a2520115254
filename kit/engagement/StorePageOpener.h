#pragma once
// The kit's store-page opener: "market://details?id=<Google Play id>" through the URL opener, then
// the analytics report of the opening (this game's page, or a cross-promoted game's).
#include <memory>
#include <string>

#include "kit/config/IStorePageOpener.h"
#include "platform/core/EngineSystem.h"
#include "platform/device/IUrlOpener.h"

namespace th {
class Engine;
}

namespace VelmoraSDKSlim {

/// Reached as StorePageOpener::Of(engine), which also registers it as the engine's IStorePageOpener.
/// Main thread.
class StorePageOpener final : public th::EngineSystem, public IStorePageOpener {
public:
    static constexpr const char* k_StoreUrlPrefix = "market://details?id=";

    static StorePageOpener& Of(th::Engine& i_Engine);

    /// Nothing when i_GooglePlayId is empty; i_AppStoreId is not used on this platform.
    void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) override;
    /// A cross-promoted game's store page, the same way, reported as "OpenCrossPromoUrlStore".
    void OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);

    /// The opener URLs go to; the desktop's (xdg-open) when none is set. Not owned.
    void SetUrlOpener(th::IUrlOpener* i_Opener) { m_UrlOpener = i_Opener; }

private:
    void Open(const std::string& i_GooglePlayId, const char* i_Event);

    th::IUrlOpener* m_UrlOpener = nullptr;
    std::unique_ptr<th::IUrlOpener> m_DesktopOpener;
};

} // namespace VelmoraSDKSlim

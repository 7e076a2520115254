/*
 * Builds a store address from a Google Play id, opens it and then logs the opening. Both public
 * methods lead to Open and differ only in the event name they pass.
 */
#include "kit/engagement/StorePageOpener.h"

#include "kit/config/Constants.h"
#include "kit/core/IKitAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/device/UrlOpener.h"

namespace VelmoraSDKSlim {

StorePageOpener& StorePageOpener::Of(th::Engine& i_Engine) {
    if (auto* opener = i_Engine.FindSystem<StorePageOpener>()) return *opener;
    auto& opener = i_Engine.AddSystem<StorePageOpener>();
    i_Engine.AliasSystem<IStorePageOpener>(opener);
    return opener;
}

void StorePageOpener::OpenUrlStore(const std::string& i_GooglePlayId, const std::string& /*i_AppStoreId*/) {
    Open(i_GooglePlayId, "OpenStoreURL");
}

void StorePageOpener::OpenCrossPromoUrlStore(const std::string& i_GooglePlayId,
                                             const std::string& /*i_AppStoreId*/) {
    Open(i_GooglePlayId, "OpenCrossPromoUrlStore");
}

void StorePageOpener::Open(const std::string& i_GooglePlayId, const char* i_Event) {
    // Returning here skips the report as well as the opening.
    if (i_GooglePlayId.empty()) return;
    th::IUrlOpener* opener = m_UrlOpener;
    if (!opener) {
        // The fallback is made at first need and kept for later calls. An opener set afterwards
        // still wins, since m_UrlOpener is looked at first each time.
        if (!m_DesktopOpener) m_DesktopOpener = std::make_unique<th::UrlOpener>();
        opener = m_DesktopOpener.get();
    }
    opener->OpenUrl(k_StoreUrlPrefix + i_GooglePlayId);
    RootAnalytics().LogEvent(i_Event, i_GooglePlayId, Constants::k_None, 0);
}

} // namespace VelmoraSDKSlim

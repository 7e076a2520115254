#pragma once

namespace VelmoraSDKSlim {

/// Registers the ads components (manager, adapters and their units, ad screens) with
/// th::TypeRegistry. Idempotent; main thread.
void RegisterKitAdsTypes();

} // namespace VelmoraSDKSlim

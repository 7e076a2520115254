#pragma once
#include <string>

namespace th {

/// What the network reports when the SDK has started.
struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = true;
    /// Two-letter country of the device, as the network sees it.
    std::string CountryCode = "ZZ";
};

} // namespace th

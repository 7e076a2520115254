#pragma once
#include <functional>

namespace VelmoraSDKSlim {

/// The configuration-settled callback: i_IsUpdated is true when a fetch brought new values, false
/// on a time-out or a fetch that changed nothing.
using FirebaseRemoteConfigUpdatedEvent = std::function<void(bool i_IsUpdated)>;

} // namespace VelmoraSDKSlim

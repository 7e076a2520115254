#pragma once
// The managers the kit reaches through the managers root, typed by the kit classes or interfaces the
// caller knows, so kit code needs neither the game's classes nor the library of a manager above it.
// Each kit library declares the accessor of its own manager beside the manager (RootStorage() in
// kit/storage, RootRemoteSettings() in kit/remoteconfig). Main thread only.

namespace th {
class Component;
}

namespace VelmoraSDKSlim {

class ManagersBase;

namespace GameManagerV1 {
class IGameFlowAnalytics;
}

/// Managers::Instance() (found or created, as any singleton).
ManagersBase& Root();
/// The root's analytics manager as it takes the game-flow reports; throws std::logic_error when the
/// root has none (a set-up fault).
GameManagerV1::IGameFlowAnalytics& RootGameFlowAnalytics();

/// Throws std::logic_error: the root has no manager in its field i_Field.
[[noreturn]] void ThrowNoManager(const char* i_Field);

/// i_Manager (a manager the root holds in its field i_Field) as a T; throws std::logic_error naming
/// the field when it is none or not a T.
template <class T> T& RequireManager(th::Component* i_Manager, const char* i_Field) {
    if (auto* m = dynamic_cast<T*>(i_Manager)) return *m;
    ThrowNoManager(i_Field);
}

} // namespace VelmoraSDKSlim

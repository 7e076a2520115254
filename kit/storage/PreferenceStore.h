#pragma once
// How the kit reaches the engine's key-value preference store.
namespace th {
class Engine;
class IPreferenceStore;
} // namespace th

namespace VelmoraSDKSlim {

/// The preference store of an engine: the one its th::PreferencesSystem holds. When the engine has
/// none yet (tests, tools), one holding a MemoryPreferenceStore is added, so values then last only
/// for the engine's life; the app installs the SQLite store before any manager is created.
/// Main thread only.
class PreferenceStore {
public:
    static th::IPreferenceStore& Of(th::Engine& i_Engine);
    /// The store of th::Engine::Get(); throws std::logic_error when no engine exists.
    static th::IPreferenceStore& Current();
};

} // namespace VelmoraSDKSlim

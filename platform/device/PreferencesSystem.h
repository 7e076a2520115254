#pragma once
// The engine's key-value preference store, reachable as engine.FindSystem<th::PreferencesSystem>().
#include <filesystem>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/IStateHashed.h"
#include "platform/device/IPreferenceStore.h"

namespace th {

class Engine;

/// Holds the one preference store of an engine, and the data folder it lives in (if any).
/// The app installs a SqlitePreferenceStore from its data folder; a default-made system holds a
/// MemoryPreferenceStore and no folder. Lives as long as the engine. Main thread, like the store.
class PreferencesSystem : public EngineSystem, public IStateHashed {
public:
    /// A MemoryPreferenceStore, no data folder.
    PreferencesSystem();
    /// i_Store must not be null. i_DataFolder is the app's persistent folder (empty: unknown).
    explicit PreferencesSystem(std::unique_ptr<IPreferenceStore> i_Store,
                               std::filesystem::path i_DataFolder = {});

    IPreferenceStore& Store() const { return *m_Store; }
    /// The persistent folder the store belongs to; empty when the store has none.
    const std::filesystem::path& DataFolder() const { return m_DataFolder; }
    /// The app's persistent folder, where its files go: the store's folder when the engine has a
    /// store with one, else th::DataFolder::DefaultPath().
    static std::filesystem::path PersistentFolder(const Engine& i_Engine);

    /// "preferences": every stored entry (key, kind, value), in key order.
    std::string_view StateHashSection() const override { return "preferences"; }
    void HashState(StateHasher& io_Hasher) const override;

private:
    std::unique_ptr<IPreferenceStore> m_Store;
    std::filesystem::path m_DataFolder;
};

} // namespace th

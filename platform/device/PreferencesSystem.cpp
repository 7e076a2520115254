/*
 * Owns the engine's preference store, feeds its entries into the state hash and resolves the
 * folder for persistent files.
 */
#include "platform/device/PreferencesSystem.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/StateHasher.h"
#include "platform/device/DataFolder.h"
#include "platform/device/MemoryPreferenceStore.h"

namespace th {

PreferencesSystem::PreferencesSystem() : m_Store(std::make_unique<MemoryPreferenceStore>()) {}

PreferencesSystem::PreferencesSystem(std::unique_ptr<IPreferenceStore> i_Store,
                                     std::filesystem::path i_DataFolder)
    : m_Store(std::move(i_Store)), m_DataFolder(std::move(i_DataFolder)) {
    // Tests the member, as i_Store has been moved from and is null by now.
    if (!m_Store) throw std::invalid_argument("PreferencesSystem needs a preference store");
}

void PreferencesSystem::HashState(StateHasher& io_H) const {
    // Key order makes the hash independent of the order in which entries were set.
    for (const auto& [key, value] : m_Store->SortedEntries()) {
        io_H.Add(key);
        // The kind is hashed too, so int 1 and float 1.0 differ by index, 0 against 1.
        io_H.Add(value.index());
        std::visit([&](const auto& v) { io_H.Add(v); }, value);
    }
}

std::filesystem::path PreferencesSystem::PersistentFolder(const Engine& i_Engine) {
    if (auto* prefs = i_Engine.FindSystem<PreferencesSystem>(); prefs && !prefs->DataFolder().empty())
        return prefs->DataFolder();
    return th::DataFolder::DefaultPath();
}

} // namespace th

#include "platform/device/PreferencesSystem.h"

#include <stdexcept>

#include "platform/device/MemoryPreferenceStore.h"

namespace th {

PreferencesSystem::PreferencesSystem() : m_Store(std::make_unique<MemoryPreferenceStore>()) {}

PreferencesSystem::PreferencesSystem(std::unique_ptr<IPreferenceStore> i_Store,
                                     std::filesystem::path i_DataFolder)
    : m_Store(std::move(i_Store)), m_DataFolder(std::move(i_DataFolder)) {
    if (!m_Store) throw std::invalid_argument("PreferencesSystem needs a preference store");
}

} // namespace th

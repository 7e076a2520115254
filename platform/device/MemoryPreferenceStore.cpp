/*
 * Keeps preferences in a map in memory, with nothing written to disk. Each call holds m_Mutex for
 * its whole length, since the map does no locking, and the writers return true because no step
 * after the map change can fail.
 */
#include "platform/device/MemoryPreferenceStore.h"

namespace th {

bool MemoryPreferenceStore::SetInt(std::string_view i_Key, int32_t i_Value) {
    std::lock_guard lock(m_Mutex);
    m_Map.Set(i_Key, i_Value);
    return true;
}

bool MemoryPreferenceStore::SetFloat(std::string_view i_Key, float i_Value) {
    std::lock_guard lock(m_Mutex);
    // The argument's type picks the stored kind: SetFloat on a key holding the int 1 replaces it,
    // and GetInt then answers its default.
    m_Map.Set(i_Key, i_Value);
    return true;
}

bool MemoryPreferenceStore::SetString(std::string_view i_Key, std::string_view i_Value) {
    std::lock_guard lock(m_Mutex);
    m_Map.Set(i_Key, std::string(i_Value));
    return true;
}

int32_t MemoryPreferenceStore::GetInt(std::string_view i_Key, int32_t i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Map.Get<int32_t>(i_Key, i_Default);
}

float MemoryPreferenceStore::GetFloat(std::string_view i_Key, float i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Map.Get<float>(i_Key, i_Default);
}

std::string MemoryPreferenceStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Map.Get<std::string>(i_Key, i_Default);
}

std::vector<PreferenceEntry> MemoryPreferenceStore::SortedEntries() const {
    std::lock_guard lock(m_Mutex);
    // The result is a copy built under the lock, so later writes don't alter it.
    return m_Map.SortedEntries();
}

bool MemoryPreferenceStore::HasKey(std::string_view i_Key) const {
    std::lock_guard lock(m_Mutex);
    return m_Map.Has(i_Key);
}

bool MemoryPreferenceStore::DeleteKey(std::string_view i_Key) {
    std::lock_guard lock(m_Mutex);
    // Erasing an absent key changes nothing and still counts as success.
    m_Map.Erase(i_Key);
    return true;
}

bool MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(m_Mutex);
    m_Map.Clear();
    return true;
}

} // namespace th

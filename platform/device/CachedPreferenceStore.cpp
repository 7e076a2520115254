/*
 * Serves preferences from an in-memory table guarded by m_Mutex. Writes change the table first and
 * then call the subclass's hook under the same lock, so hooks run in the order of the changes.
 */
#include "platform/device/CachedPreferenceStore.h"

namespace th {

bool CachedPreferenceStore::Put(std::string_view i_Key, PreferenceValue i_Value) {
    // The mutex is not recursive: a hook that called a public method of this store would lock it
    // twice. Hooks must use Entries() instead.
    std::lock_guard lock(m_Mutex);
    m_Entries.Set(i_Key, std::move(i_Value));
    // A false result means the change was not stored; the table keeps the new value either way.
    return OnChanged(i_Key);
}

bool CachedPreferenceStore::SetInt(std::string_view i_Key, int32_t i_Value) { return Put(i_Key, i_Value); }
bool CachedPreferenceStore::SetFloat(std::string_view i_Key, float i_Value) { return Put(i_Key, i_Value); }
bool CachedPreferenceStore::SetString(std::string_view i_Key, std::string_view i_Value) {
    // Makes an own copy, since the characters behind the view belong to the caller.
    return Put(i_Key, std::string(i_Value));
}

int32_t CachedPreferenceStore::GetInt(std::string_view i_Key, int32_t i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.Get<int32_t>(i_Key, i_Default);
}

float CachedPreferenceStore::GetFloat(std::string_view i_Key, float i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.Get<float>(i_Key, i_Default);
}

std::string CachedPreferenceStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
    // The string is returned by value, so it stays valid after the lock is released and the entry
    // changes.
    std::lock_guard lock(m_Mutex);
    return m_Entries.Get<std::string>(i_Key, i_Default);
}

std::vector<PreferenceEntry> CachedPreferenceStore::SortedEntries() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.SortedEntries();
}

bool CachedPreferenceStore::HasKey(std::string_view i_Key) const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.Has(i_Key);
}

bool CachedPreferenceStore::DeleteKey(std::string_view i_Key) {
    std::lock_guard lock(m_Mutex);
    m_Entries.Erase(i_Key);
    // The hook runs even when the key was not in the table.
    return OnChanged(i_Key);
}

bool CachedPreferenceStore::DeleteAll() {
    std::lock_guard lock(m_Mutex);
    m_Entries.Clear();
    return OnCleared();
}

bool CachedPreferenceStore::Save() {
    std::lock_guard lock(m_Mutex);
    return OnSave();
}

} // namespace th

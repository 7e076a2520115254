#pragma once
// What both preference stores share: every entry held in memory behind one mutex, reads answered
// from there, writes applied there first.
#include <mutex>

#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferenceMap.h"

namespace th {

/// Answers every read from an in-memory table and applies every write to it, then tells the
/// subclass what changed so it can store it. The session therefore always sees its own writes,
/// whatever becomes of them. Thread-safe: every call takes one mutex, held while the subclass's
/// hooks run.
class CachedPreferenceStore : public IPreferenceStore {
public:
    bool SetInt(std::string_view i_Key, int32_t i_Value) final;
    bool SetFloat(std::string_view i_Key, float i_Value) final;
    bool SetString(std::string_view i_Key, std::string_view i_Value) final;
    int32_t GetInt(std::string_view i_Key, int32_t i_Default = 0) const final;
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const final;
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const final;
    std::vector<PreferenceEntry> SortedEntries() const final;
    bool HasKey(std::string_view i_Key) const final;
    bool DeleteKey(std::string_view i_Key) final;
    bool DeleteAll() final;
    bool Save() final;

protected:
    /// The key's entry changed or went (it is absent from Entries() then); the mutex is held.
    /// Returns whether the change is stored.
    virtual bool OnChanged(std::string_view i_Key) = 0;
    /// Every entry went; the mutex is held.
    virtual bool OnCleared() = 0;
    /// Save() with the mutex held.
    virtual bool OnSave() = 0;

    const PreferenceMap& Entries() const { return m_Entries; }
    /// Loading: fills the table without calling the hooks (the mutex must be held, or the object
    /// not yet shared).
    PreferenceMap& LoadedEntries() { return m_Entries; }

    mutable std::mutex m_Mutex;

private:
    bool Put(std::string_view i_Key, PreferenceValue i_Value);
    PreferenceMap m_Entries;
};

} // namespace th

#pragma once
// The key-value preference store the kit keeps progress, settings and remote values in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/PreferenceMap.h"

namespace th {

/// Integer, float and string entries under string keys. A key holds one kind at a time: setting
/// another kind replaces the entry, and reading an entry as another kind answers the default.
/// Booleans are stored by callers as the integers 1 and 0.
/// Threading: meant for the main thread; implementations lock internally, so a call from another
/// thread is safe too.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    /// Each setter returns true once the entry is stored (durably, for a persistent store); false
    /// when the write failed, which is also logged. A failed write leaves the previous entry.
    virtual bool SetInt(std::string_view i_Key, int32_t i_Value) = 0;
    virtual bool SetFloat(std::string_view i_Key, float i_Value) = 0;
    virtual bool SetString(std::string_view i_Key, std::string_view i_Value) = 0;

    /// The stored entry, or i_Default when the key is absent or holds another kind.
    virtual int32_t GetInt(std::string_view i_Key, int32_t i_Default = 0) const = 0;
    virtual float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const = 0;
    virtual std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const = 0;

    /// Every entry, sorted by key.
    virtual std::vector<PreferenceEntry> SortedEntries() const = 0;
    /// Whether the key holds an entry of any kind.
    virtual bool HasKey(std::string_view i_Key) const = 0;
    /// Removes the key's entry; true when nothing of it is left (also when it was absent).
    virtual bool DeleteKey(std::string_view i_Key) = 0;
    /// Removes every entry.
    virtual bool DeleteAll() = 0;
    /// Flush point kept for callers that expect one; every write is already stored when it returns.
    virtual void Save() = 0;
};

} // namespace th

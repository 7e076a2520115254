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

    /// Each setter takes effect at once for every later read. It returns true once the entry is
    /// stored (in the file, for a persistent store: see that store for what survives a crash or a
    /// power cut), false when the store cannot write now: the entry is then kept for this run and
    /// retried at the next write and at Save(), and the failure is reported once.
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
    /// Removes the key's entry (also when it was absent); the result as for the setters.
    virtual bool DeleteKey(std::string_view i_Key) = 0;
    /// Removes every entry; the result as for the setters.
    virtual bool DeleteAll() = 0;
    /// Stores whatever earlier writes could not; true when nothing is left unstored. The app calls
    /// it at quit.
    virtual bool Save() = 0;
};

} // namespace th

#pragma once
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferenceMap.h"

#include <mutex>

namespace th {

/// A preference store that lives only as long as the object: for tests and as a stand-in.
/// Thread-safe (one mutex).
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    bool SetInt(std::string_view i_Key, int32_t i_Value) override;
    bool SetFloat(std::string_view i_Key, float i_Value) override;
    bool SetString(std::string_view i_Key, std::string_view i_Value) override;
    int32_t GetInt(std::string_view i_Key, int32_t i_Default = 0) const override;
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const override;
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const override;
    std::vector<PreferenceEntry> SortedEntries() const override;
    bool HasKey(std::string_view i_Key) const override;
    bool DeleteKey(std::string_view i_Key) override;
    bool DeleteAll() override;
    void Save() override {}

private:
    mutable std::mutex m_Mutex;
    PreferenceMap m_Map;
};

} // namespace th

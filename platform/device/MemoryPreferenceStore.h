#pragma once
#include "platform/device/CachedPreferenceStore.h"

namespace th {

/// A preference store that lives only as long as the object: for tests and as a stand-in. Every
/// write counts as stored. Thread-safe (one mutex).
class MemoryPreferenceStore final : public CachedPreferenceStore {
protected:
    bool OnChanged(std::string_view) override { return true; }
    bool OnCleared() override { return true; }
    bool OnSave() override { return true; }
};

} // namespace th

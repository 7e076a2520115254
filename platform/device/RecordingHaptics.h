#pragma once
#include "platform/device/IHaptics.h"

#include <mutex>
#include <vector>

namespace th {

/// The desktop's haptics: a desktop cannot vibrate, so each vibration is logged and recorded.
/// Thread-safe.
class RecordingHaptics final : public IHaptics {
public:
    struct Entry {
        eHapticKind Kind;
        bool DefaultToRegularVibrate;
        bool AllowVibrationOnLegacyDevices;
    };

    void Vibrate(eHapticKind i_Kind, bool i_DefaultToRegularVibrate = false,
                 bool i_AllowVibrationOnLegacyDevices = true) override;

    /// The kinds played so far, oldest first.
    std::vector<eHapticKind> Kinds() const;
    /// Every call with its flags, oldest first.
    std::vector<Entry> Entries() const;
    void Clear();

    /// The kind's name ("Selection" ... "Default"); "Default" for values outside the enum.
    static const char* KindName(eHapticKind i_Kind);

private:
    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
};

} // namespace th

/*
 * Stands in for a vibration motor by logging each request and appending it to a list that tests
 * can read back. Vibrate, the readers and Clear share that list under m_Mutex.
 */
#include "platform/device/RecordingHaptics.h"

#include "platform/core/Log.h"

namespace th {

const char* RecordingHaptics::KindName(eHapticKind i_Kind) {
    switch (i_Kind) {
        case eHapticKind::Selection: return "Selection";
        case eHapticKind::Success: return "Success";
        case eHapticKind::Warning: return "Warning";
        case eHapticKind::Failure: return "Failure";
        case eHapticKind::LightImpact: return "LightImpact";
        case eHapticKind::MediumImpact: return "MediumImpact";
        case eHapticKind::HeavyImpact: return "HeavyImpact";
        case eHapticKind::Default: return "Default";
    }
    // Reached by values without an enumerator, such as a kind of 9 cast from an integer.
    return "Default";
}

void RecordingHaptics::Vibrate(eHapticKind i_Kind, bool i_DefaultToRegularVibrate,
                               bool i_AllowVibrationOnLegacyDevices) {
    Log::Info("haptics: ", KindName(i_Kind));
    // Taken after the log call, so the lock covers only the list.
    std::lock_guard lock(m_Mutex);
    m_Entries.push_back({i_Kind, i_DefaultToRegularVibrate, i_AllowVibrationOnLegacyDevices});
}

std::vector<eHapticKind> RecordingHaptics::Kinds() const {
    std::lock_guard lock(m_Mutex);
    std::vector<eHapticKind> kinds;
    // Drops the flags and keeps call order, repeats included.
    for (const Entry& e : m_Entries) kinds.push_back(e.Kind);
    return kinds;
}

std::vector<RecordingHaptics::Entry> RecordingHaptics::Entries() const {
    std::lock_guard lock(m_Mutex);
    // The copy is made before the lock is released, so callers can iterate it while Vibrate
    // appends.
    return m_Entries;
}

void RecordingHaptics::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

} // namespace th

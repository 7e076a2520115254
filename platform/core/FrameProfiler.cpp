/*
 * Sums wall time and call counts per hook name and type, and builds readable type names only when
 * a listing is asked for.
 */
#include "platform/core/FrameProfiler.h"

#include <algorithm>

#include "platform/core/TypeName.h"

namespace th {

void FrameProfiler::Add(const char* i_Hook, const std::type_info& i_Type, double i_Seconds) {
    // The first sample for a pair creates a zeroed slot here; later ones add to it, so 2 ms then 3
    // ms read 5 ms over 2 calls.
    Slot& s = m_Slots[{i_Hook, std::type_index(i_Type)}];
    s.Type = &i_Type;
    s.Seconds += i_Seconds;
    ++s.Calls;
}

std::vector<FrameProfiler::Entry> FrameProfiler::Entries() const {
    std::vector<Entry> out;
    for (const auto& [key, slot] : m_Slots)
        out.push_back({key.first, QualifiedTypeName(*slot.Type), slot.Seconds, slot.Calls});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.Seconds > b.Seconds; });
    return out;
}

double FrameProfiler::TotalSeconds() const {
    double total = 0;
    for (const auto& [key, slot] : m_Slots) total += slot.Seconds;
    return total;
}

} // namespace th

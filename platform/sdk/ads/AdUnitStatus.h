#pragma once
#include <string>

namespace th {

enum class eAdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
enum class eAdUnitState { Idle = 0, Loading = 1, Ready = 2, Failed = 3, Showing = 4 };

/// One ad unit as the simulated network's mediation debugger lists it.
struct AdUnitStatus {
    std::string AdUnitId;
    eAdFormat Format = eAdFormat::Banner;
    eAdUnitState State = eAdUnitState::Idle;
    /// The last load or display failure's code; 0 when none.
    int LastErrorCode = 0;
    int Loads = 0;
    int Shows = 0;

    static const char* FormatName(eAdFormat i_Format);
    static const char* StateName(eAdUnitState i_State);
};

} // namespace th

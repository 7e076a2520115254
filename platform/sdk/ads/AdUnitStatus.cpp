/*
 * Gives the display words for ad formats and unit states; the switches have no default, so a
 * compiler can warn about an enumerator without a case, and values outside the enums end at "?".
 */
#include "platform/sdk/ads/AdUnitStatus.h"

namespace th {

const char* AdUnitStatus::FormatName(eAdFormat i_Format) {
    switch (i_Format) {
        case eAdFormat::Banner: return "Banner";
        case eAdFormat::Interstitial: return "Interstitial";
        case eAdFormat::Rewarded: return "Rewarded";
    }
    return "?";
}

const char* AdUnitStatus::StateName(eAdUnitState i_State) {
    switch (i_State) {
        case eAdUnitState::Idle: return "idle";
        case eAdUnitState::Loading: return "loading";
        case eAdUnitState::Ready: return "ready";
        case eAdUnitState::Failed: return "load failed";
        case eAdUnitState::Showing: return "showing";
    }
    return "?";
}

} // namespace th

#pragma once
// The analytics manager's Firebase-ready signal. Only the signal lives here for now; the rest of the
// manager (services, events) is added to this class later.
#include "kit/core/AnalyticsSignals.h"

namespace VelmoraSDKSlim {

class AnalyticsManagerBase {
public:
    /// Raised when Firebase is ready (AnalyticsSignals::OnFirebaseInitializedEvent, the list that
    /// the remote settings manager listens to). Add and remove from any thread; raise on the main thread.
    static inline th::Event<>& OnFirebaseInitializedEvent = AnalyticsSignals::OnFirebaseInitializedEvent;
};

} // namespace VelmoraSDKSlim

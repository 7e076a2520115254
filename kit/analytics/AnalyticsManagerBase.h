#pragma once
// The analytics manager's Firebase-ready signal. Only the signal lives here for now; the rest of the
// manager (services, events) is added to this class later.
#include "platform/core/Event.h"

namespace VelmoraSDKSlim {

class AnalyticsManagerBase {
public:
    /// Raised when Firebase is ready. Holds one do-nothing handler from the start, so a raise never
    /// meets an empty list. Add and remove from any thread; raise on the main thread.
    static inline th::Event<> OnFirebaseInitializedEvent;

private:
    static void NoOp() {}
    // Defined after the event, so initialised after it in every translation unit.
    static inline const bool s_Seeded = (OnFirebaseInitializedEvent.Add(&AnalyticsManagerBase::NoOp), true);
};

} // namespace VelmoraSDKSlim

#pragma once
// The analytics manager's Firebase-ready signal, held below every kit library: the remote settings
// manager listens to it and the analytics manager (which itself uses remote settings) exposes it as
// AnalyticsManagerBase::OnFirebaseInitializedEvent, the same list, so neither library needs the
// other's.
#include "platform/core/Event.h"

namespace VelmoraSDKSlim {

class AnalyticsSignals {
public:
    /// Raised when Firebase is ready. Holds one do-nothing handler from the start, so a raise never
    /// meets an empty list. Add and remove from any thread; raise on the main thread.
    static inline th::Event<> OnFirebaseInitializedEvent;

private:
    static void NoOp() {}
    // Defined after the event, so initialised after it in every translation unit.
    static inline const bool s_Seeded = (OnFirebaseInitializedEvent.Add(&AnalyticsSignals::NoOp), true);
};

} // namespace VelmoraSDKSlim

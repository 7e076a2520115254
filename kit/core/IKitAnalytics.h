#pragma once
// What the kit's libraries below the analytics manager report through (rate-us, ads, cross-promotion):
// the managers root's analytics manager implements it, so they need not link the analytics library.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "kit/core/Managers.h"

namespace VelmoraSDKSlim {

class IKitAnalytics {
public:
    virtual ~IKitAnalytics() = default;
    /// LogEvent with no parameters: a Facebook app event and a GameAnalytics design event.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value) = 0;
    /// The rate-us answer "Yes" with the number of lit stars.
    virtual void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) = 0;
    /// The rate-us answers "Later" and "No".
    virtual void LogRateUsEvent(const std::string& i_RateUsResult) = 0;
    /// The level as reported to analytics (one-based when the storage counts from zero).
    virtual int CurrentLevel() const = 0;
};

/// The managers root's analytics manager. Throws std::logic_error when the root has none: a set-up
/// fault. Main thread.
inline IKitAnalytics& RootAnalytics() {
    ManagersBase& root = *Managers::Instance();
    if (auto* a = dynamic_cast<IKitAnalytics*>(root.Analytics.Component())) return *a;
    throw std::logic_error("Managers: no Analytics manager is set on '" + root.GetGameObject().Path() + "'");
}

} // namespace VelmoraSDKSlim

/*
 * Forwards a component's requests to its owner object and engine, which keep the routines, the
 * scheduled calls and the hook state. Apart from SetEnabled and IsActiveAndEnabled, these calls
 * need an attached component, because they reach the engine through m_Owner without a check.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace th {

Transform& Component::GetTransform() const { return m_Owner->GetTransform(); }
Engine& Component::GetEngine() const { return m_Owner->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_Owner && m_Owner->ActiveInHierarchy() && !m_DestroyRequested && IsAlive();
}

void Component::SetEnabled(bool i_Enabled) {
    if (m_Enabled == i_Enabled) return;
    m_Enabled = i_Enabled;
    // Before Awake only the flag changes; the engine reads it after creation to decide on
    // OnEnable.
    if (!m_Owner || !m_Awoken || m_DestroyRequested) return;
    Engine& e = GetEngine();
    if (i_Enabled && m_Owner->ActiveInHierarchy())
        e.RunEnable(*this);
    else if (!i_Enabled)
        e.RunDisable(*this);
}

RoutineId Component::StartRoutine(Routine i_Routine) {
    return GetEngine().StartRoutine(*this, std::move(i_Routine));
}
void Component::StopRoutine(RoutineId i_Id) { GetEngine().StopRoutine(i_Id); }
void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

ScheduleId Component::Invoke(std::function<void()> i_Fn, float i_Delay, std::string i_Name) {
    // A negative interval tells the engine to call once.
    return GetEngine().Schedule(*this, std::move(i_Fn), i_Delay, -1.f, std::move(i_Name));
}
ScheduleId Component::InvokeRepeating(std::function<void()> i_Fn, float i_FirstDelay, float i_Interval,
                                      std::string i_Name) {
    // A negative interval is raised to zero here, as the engine would otherwise take it for a
    // single call.
    return GetEngine().Schedule(*this, std::move(i_Fn), i_FirstDelay, i_Interval < 0 ? 0.f : i_Interval,
                                std::move(i_Name));
}
void Component::CancelInvoke(ScheduleId i_Id) { GetEngine().CancelSchedule(i_Id); }
void Component::CancelInvoke(const std::string& i_Name) { GetEngine().CancelSchedules(*this, &i_Name); }
// A null name matches all of this component's calls.
void Component::CancelInvoke() { GetEngine().CancelSchedules(*this, nullptr); }
bool Component::IsInvoking() const { return GetEngine().HasSchedule(*this, nullptr); }
bool Component::IsInvoking(const std::string& i_Name) const {
    return GetEngine().HasSchedule(*this, &i_Name);
}

} // namespace th

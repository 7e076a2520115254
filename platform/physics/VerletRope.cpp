/*
 * Moves a chain of nodes by keeping two positions for each, now and one step before, whose
 * difference serves as the velocity. A step reads the pinned nodes, advances the free ones, then
 * repeatedly corrects neighbour distances and the floor before writing the free nodes back.
 * Positions live here between steps, so a free node moved from outside is overwritten unless
 * ResetState is called.
 */
#include "platform/physics/VerletRope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace th {

namespace {
// Pinned ends and long ropes stay loose: the rest length never asks for less than this share of
// the straight distance between the pins.
constexpr float k_Slack = 1.05f;
} // namespace

void VerletRope::OnEnable() {
    Component::OnEnable();
    ResetState();
}

void VerletRope::ResetState() {
    m_Now.assign(Points.size(), Vector3(0));
    // An entry without an object starts at the origin.
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (GameObject* p = Points[i].Get()) m_Now[i] = p->GetTransform().Position();
    m_Before = m_Now;
    m_Rest = std::max(SegmentLength, 0.f);
}

void VerletRope::FixedUpdate() {
    Component::FixedUpdate();
    Simulate(GetEngine().GetTime().FixedDeltaTime);
}

void VerletRope::Simulate(float i_Dt) {
    const std::size_t n = Points.size();
    // Only a changed count restarts the rope; swapping a node at equal count keeps the old
    // positions.
    if (m_Now.size() != n) ResetState();
    if (n < 2 || !(i_Dt > 0)) return;
    auto pinned = [&](std::size_t i) { return (i == 0 && PinFirst) || (i == n - 1 && PinLast); };

    // Pinned nodes are wherever their owners put them.
    for (std::size_t i = 0; i < n; ++i)
        if (pinned(i))
            if (GameObject* p = Points[i].Get()) {
                // Keeping the last position means a node unpinned later carries on with its pin's
                // motion.
                m_Before[i] = m_Now[i];
                m_Now[i] = p->GetTransform().Position();
            }

    const float keep = 1.f - std::clamp(Damping, 0.f, 1.f);
    const Vector3 fall = Gravity * (i_Dt * i_Dt);
    const float floor = FloorHeight + Radius;
    for (std::size_t i = 0; i < n; ++i) {
        if (pinned(i)) continue;
        const Vector3 v = (m_Now[i] - m_Before[i]) * keep;
        m_Before[i] = m_Now[i];
        m_Now[i] += v + fall;
    }

    m_Rest = std::max(SegmentLength, 0.f);
    if (PinFirst && PinLast) {
        const float span = glm::length(m_Now[n - 1] - m_Now[0]);
        // With 5 nodes and pins 4 m apart this asks for 4 * 1.05 / 4 = 1.05 m per segment,
        // overriding a SegmentLength of 0.4.
        m_Rest = std::max(m_Rest, span * k_Slack / float(n - 1));
    }
    const int passes = std::max(Iterations, 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const bool a = pinned(i), b = pinned(i + 1);
            if (a && b) continue;
            Vector3 d = m_Now[i + 1] - m_Now[i];
            const float len = glm::length(d);
            if (!(len > 1e-6f)) continue;
            // Positive when too long, negative when too short: at length 0.6 and rest 0.4 two free
            // nodes each move 0.1 closer.
            const Vector3 fix = d * ((len - m_Rest) / len);
            if (a)
                m_Now[i + 1] -= fix;
            else if (b)
                m_Now[i] += fix;
            else {
                m_Now[i] += fix * 0.5f;
                m_Now[i + 1] -= fix * 0.5f;
            }
        }
        // Clamping inside each pass lets the next one correct lengths around it; coming last, the
        // floor wins over length.
        for (std::size_t i = 0; i < n; ++i)
            if (!pinned(i) && m_Now[i].y < floor) m_Now[i].y = floor;
    }
    // Resting on the floor rubs off half the sideways motion.
    for (std::size_t i = 0; i < n; ++i)
        if (!pinned(i) && m_Now[i].y <= floor + 1e-4f) {
            m_Before[i].x = glm::mix(m_Before[i].x, m_Now[i].x, 0.5f);
            m_Before[i].z = glm::mix(m_Before[i].z, m_Now[i].z, 0.5f);
        }

    for (std::size_t i = 0; i < n; ++i) {
        if (pinned(i)) continue;
        if (!std::isfinite(m_Now[i].x) || !std::isfinite(m_Now[i].y) || !std::isfinite(m_Now[i].z)) {
            ResetState(); // a node moved to infinity by someone else; start again from the nodes
            return;
        }
        if (GameObject* p = Points[i].Get()) p->GetTransform().SetPosition(m_Now[i]);
    }
}

} // namespace th

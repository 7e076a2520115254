#pragma once
// Where what the physics moves is drawn: between its poses after the last two physics steps, by
// how far the game clock has run past the last one. Physics steps at 50 Hz and frames come at
// 60 Hz, so drawing the simulated pose would show one frame in six without movement while the
// camera moves on. Game code keeps reading the simulated pose (Transform); only what draws, and
// what must follow what is drawn (the camera's target, the hose), reads these. Main thread only.
#include <unordered_map>

#include "platform/core/Math.h"

namespace th {

class Transform;

class RenderPoses {
public:
    /// Forgets the poses of the step before (the physics calls this as a step begins).
    void BeginStep() { m_Entries.clear(); }
    /// i_T moved in the step that just ran, from the given world pose to where it is now.
    void Record(const Transform& i_T, const Vector3& i_FromPosition, const Quaternion& i_FromRotation);
    /// Share of a physics step the game clock is past the last one, 0 to 1 (the engine sets it
    /// after the frame's physics steps).
    void SetFraction(float i_Fraction) { m_Fraction = i_Fraction; }
    float Fraction() const { return m_Fraction; }
    /// Off: everything is drawn where it is simulated (default on).
    void SetEnabled(bool i_On) { m_Enabled = i_On; }

    /// i_T's local-to-world matrix as drawn: carried along with its nearest recorded ancestor (or
    /// itself) from that one's simulated pose to its pose between the steps. An object moved
    /// since the step (a teleport, a pick-up) is drawn where it is.
    Matrix4 LocalToWorld(const Transform& i_T) const;
    Vector3 Position(const Transform& i_T) const;

private:
    struct Entry {
        Vector3 FromPosition{0}, ToPosition{0};
        Quaternion FromRotation{1, 0, 0, 0}, ToRotation{1, 0, 0, 0};
        unsigned Version = 0;
    };
    const Entry* Find(const Transform& i_T) const;
    static Matrix4 DeltaOf(const Entry& i_E, float i_Fraction);

    std::unordered_map<const Transform*, Entry> m_Entries;
    float m_Fraction = 0;
    bool m_Enabled = true;
};

} // namespace th

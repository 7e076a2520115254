#pragma once
// Builds a ten-part capsule ragdoll (pelvis, spine, chest, head, two arms, two thighs, two shins)
// joined by CharacterJoints, for tests, benchmarks and placeholder bodies. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace th {

class Engine;
class GameObject;
class Rigidbody;

class Ragdoll {
public:
    /// Root object (no body) and the parts in build order; Parts[0] is the pelvis.
    GameObject* Root = nullptr;
    std::vector<Rigidbody*> Parts;

    /// Part layout of a standing figure about 2 m tall whose pelvis is at the root's origin.
    /// i_Rotation turns the whole figure (a quarter turn about X lays it on its back).
    static Ragdoll Build(Engine& i_Engine, const Vector3& i_Position,
                         const Quaternion& i_Rotation = Quaternion(1, 0, 0, 0),
                         const std::string& i_Name = "Ragdoll", GameObject* i_Parent = nullptr,
                         float i_TotalMass = 40.f);

    static constexpr int k_PartCount = 10;
};

} // namespace th

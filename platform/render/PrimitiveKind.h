#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace th {

/// The unit shapes meshes start from: a box of 1 m sides, a sphere of 1 m diameter, a capsule 2 m
/// tall and 1 m wide, a cylinder 2 m tall and 1 m wide (all along local +Y), a 10 m x 10 m plane
/// facing +Y.
enum class PrimitiveKind { eBox, eSphere, eCapsule, eCylinder, ePlane };

template <> struct EnumNames<PrimitiveKind> {
    static const std::vector<std::pair<PrimitiveKind, const char*>>& Get() {
        static const std::vector<std::pair<PrimitiveKind, const char*>> k_Names = {
            {PrimitiveKind::eBox, "Box"},
            {PrimitiveKind::eSphere, "Sphere"},
            {PrimitiveKind::eCapsule, "Capsule"},
            {PrimitiveKind::eCylinder, "Cylinder"},
            {PrimitiveKind::ePlane, "Plane"}};
        return k_Names;
    }
};

} // namespace th

/*
 * Generates the built-in meshes and checks mesh data for consistency. The builders append vertices
 * and indices to a MeshBuilder; the round shapes describe only a profile, which BuildRevolution
 * turns about the Y axis. Primitive builds them once and shares the results as constant meshes.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace th {

namespace {

struct MeshBuilder {
    Mesh M;
    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        M.Vertices.push_back(p);
        M.Normals.push_back(n);
        M.Uvs.push_back(uv);
        return static_cast<std::uint32_t>(M.Vertices.size() - 1);
    }
    // Splits the quad along a-c, so the corners must be passed in order around its edge.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        M.Indices.insert(M.Indices.end(), {a, b, c, a, c, d});
    }
};

MeshBuilder BuildBox() {
    MeshBuilder m;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product would be zero.
        // Each face adds its own four corners, 24 in all, so normals stay flat up to the edges.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(n, u);
        const Vector3 c = n * 0.5f;
        const auto a = m.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const auto b = m.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const auto d = m.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const auto e = m.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        m.Quad(a, b, d, e);
    }
    return m;
}

// A surface of revolution around +Y: rings of (radius, height, normal) in the xy half-plane.
MeshBuilder BuildRevolution(const std::vector<std::pair<Vector2, Vector2>>& i_Profile, int i_Segments) {
    MeshBuilder m;
    const int rings = static_cast<int>(i_Profile.size());
    for (int r = 0; r < rings; ++r) {
        const auto [p, n] = i_Profile[static_cast<std::size_t>(r)];
        // The first column is repeated at the full turn, because there the texture's u must be 1
        // rather than 0.
        for (int s = 0; s <= i_Segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(i_Segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.Add({p.x * ca, p.y, p.x * sa},
                  glm::normalize(Vector3(n.x * ca, n.y, n.x * sa) + Vector3(0, 1e-6f, 0)),
                  {static_cast<float>(s) / static_cast<float>(i_Segments),
                   static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(i_Segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < i_Segments; ++s) {
            // Rings are stored one after another: with 24 segments the stride is 25, so ring 2,
            // segment 3 starts at vertex 53 and its quad is 53, 54, 79, 78.
            const auto a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            m.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
    return m;
}

MeshBuilder BuildSphere(float i_Radius, float i_HalfGap, int i_Rings) {
    // Two hemispheres pulled apart by i_HalfGap each: a sphere at 0, a capsule above.
    std::vector<std::pair<Vector2, Vector2>> prof;
    for (int i = 0; i <= i_Rings; ++i) {
        // Runs from the bottom pole at -90 degrees to the top at +90. For 16 rings, i = 4 is -45
        // degrees: with radius 0.5 and no gap, a ring of radius 0.354 at height -0.354.
        const float t =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(i_Rings);
        const Vector2 n(std::cos(t), std::sin(t));
        const float off = t < 0 ? -i_HalfGap : i_HalfGap;
        prof.push_back({Vector2(n.x * i_Radius, n.y * i_Radius + off), n});
        if (i_HalfGap > 0 && i * 2 == i_Rings)
            prof.push_back({Vector2(n.x * i_Radius, n.y * i_Radius + i_HalfGap), n});
    }
    return BuildRevolution(prof, 24);
}

MeshBuilder BuildCylinder() {
    // Rim points appear twice, once with the cap's normal and once with the side's, which keeps
    // the edge sharp. Radius is 0.5, height 2.
    std::vector<std::pair<Vector2, Vector2>> prof = {{{0, -1}, {0, -1}},   {{0.5f, -1}, {0, -1}},
                                                     {{0.5f, -1}, {1, 0}}, {{0.5f, 1}, {1, 0}},
                                                     {{0.5f, 1}, {0, 1}},  {{0, 1}, {0, 1}}};
    return BuildRevolution(prof, 24);
}

MeshBuilder BuildPlane() {
    MeshBuilder m;
    const Vector3 n(0, 1, 0);
    const auto a = m.Add({-5, 0, -5}, n, {0, 0});
    const auto b = m.Add({5, 0, -5}, n, {1, 0});
    const auto c = m.Add({5, 0, 5}, n, {1, 1});
    const auto d = m.Add({-5, 0, 5}, n, {0, 1});
    m.Quad(a, b, c, d);
    return m;
}

std::shared_ptr<const Mesh> Share(MeshBuilder i_B) { return std::make_shared<const Mesh>(std::move(i_B.M)); }

} // namespace

float Mesh::BoundingRadius() const {
    float r = 0;
    // Measured from the mesh's origin, not its middle: the unit box gives 0.866, an empty mesh 0.
    for (const Vector3& v : Vertices) r = std::max(r, glm::length(v));
    return r;
}

bool Mesh::IsValid() const {
    // An empty mesh passes; otherwise normals and UVs must match the vertices one to one and
    // indices form whole triangles.
    if (Normals.size() != Vertices.size() || Uvs.size() != Vertices.size() || Indices.size() % 3 != 0)
        return false;
    return std::all_of(Indices.begin(), Indices.end(), [&](std::uint32_t i) { return i < Vertices.size(); });
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveKind i_Kind) {
    // The first call builds all five. Their order is the lookup key, so it must match the values
    // of PrimitiveKind; a value past the end makes at() throw.
    static const std::array<std::shared_ptr<const Mesh>, 5> k_Meshes = {
        Share(BuildBox()), Share(BuildSphere(0.5f, 0, 16)), Share(BuildSphere(0.5f, 0.5f, 16)),
        Share(BuildCylinder()), Share(BuildPlane())};
    return k_Meshes.at(static_cast<std::size_t>(i_Kind));
}

} // namespace th

/*
 * Reduces colliders to flat outlines with a radius and a height range. FixedIn goes through the
 * engine's colliders, keeps those IsFixed accepts and converts each with Of. The results hold
 * world-space values, so they must be collected again after a collider moves.
 */
#include "platform/nav/NavObstacles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace th {

namespace {
// Positive when the path from i_O through i_A to i_B turns left, zero when the points are in line.
float Cross(Vector2 i_O, Vector2 i_A, Vector2 i_B) {
    return (i_A.x - i_O.x) * (i_B.y - i_O.y) - (i_A.y - i_O.y) * (i_B.x - i_O.x);
}

// Andrew's monotone chain: counter-clockwise, no repeated or collinear points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> i_P) {
    // The chain needs points in order of x, then y; both passes below depend on it.
    std::sort(i_P.begin(), i_P.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (i_P.size() < 3) return i_P;
    std::vector<Vector2> h(2 * i_P.size());
    std::size_t k = 0;
    // Builds the lower side, dropping the last point while it makes no left turn. Equal points
    // give zero and go too, so an upright box's eight corners end as four.
    for (std::size_t i = 0; i < i_P.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], i_P[i]) <= 1e-9f) --k;
        h[k++] = i_P[i];
    }
    // Comes back along the upper side; t keeps the finished lower side from being popped.
    for (std::size_t i = i_P.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], i_P[i]) <= 1e-9f) --k;
        h[k++] = i_P[i];
    }
    // The second pass ends on the starting point again, so that copy is cut off.
    h.resize(k - 1);
    return h;
}

float MaxAbs(Vector3 i_V) { return std::max({std::abs(i_V.x), std::abs(i_V.y), std::abs(i_V.z)}); }
} // namespace

NavObstacle NavObstacles::Of(const Collider& i_C) {
    const Transform& t = i_C.GetGameObject().GetTransform();
    const Vector3 scale = t.LossyScale();
    NavObstacle o;
    auto span = [&](Vector3 i_P, float i_R) {
        o.MinY = std::min(o.MinY, i_P.y - i_R);
        o.MaxY = std::max(o.MaxY, i_P.y + i_R);
    };
    // Inverted on purpose, so the first call of span sets both limits.
    o.MinY = INFINITY, o.MaxY = -INFINITY;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&i_C)) {
        std::vector<Vector2> corners;
        const Vector3 half = box->Size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the signs: i = 5 is the corner at +x, -y, +z.
            const Vector3 local = i_C.Center() + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                         i & 4 ? half.z : -half.z);
            const Vector3 w = t.TransformPoint(local);
            corners.push_back({w.x, w.z});
            span(w, 0);
        }
        o.Hull = ConvexHull(std::move(corners));
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&i_C)) {
        const Vector3 c = t.TransformPoint(i_C.Center());
        // Takes the largest scale of the three, so uneven scaling widens the circle rather than
        // shrinking it.
        o.Radius = sphere->Radius() * MaxAbs(scale);
        o.Hull = {{c.x, c.z}};
        span(c, o.Radius);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&i_C)) {
        const int axis = int(capsule->Direction());
        Vector3 across = scale;
        // Scale along the capsule's own axis must not widen it: a y capsule of radius 0.5 scaled
        // (2, 3, 1) gets radius 1.
        across[axis] = 0;
        o.Radius = capsule->Radius() * MaxAbs(across);
        // Height includes both caps: height 2 and radius 0.5 unscaled leave 0.5 each way. When the
        // caps use it all up, this is 0 and the shape acts as a sphere.
        const float halfSpine = std::max(0.f, capsule->Height() * 0.5f * std::abs(scale[axis]) - o.Radius);
        Vector3 dir(0);
        dir[axis] = 1;
        const Vector3 c = t.TransformPoint(i_C.Center());
        const Vector3 spine = t.TransformDirection(dir) * halfSpine;
        for (Vector3 end : {c - spine, c + spine}) {
            // An upright capsule gives the same floor point twice, which the grid's distance test
            // handles as a segment of no length.
            o.Hull.push_back({end.x, end.z});
            span(end, o.Radius);
        }
    } else {
        const Vector3 c = t.Position(); // an unknown shape: its centre, so it is not lost
        o.Hull = {{c.x, c.z}};
        span(c, 0.5f);
        o.Radius = 0.5f;
    }
    return o;
}

bool NavObstacles::IsFixed(const Collider& i_C) {
    if (i_C.IsTrigger() || !i_C.Enabled() || !i_C.GetGameObject().ActiveInHierarchy()) return false;
    const Rigidbody* body = i_C.AttachedRigidbody();
    // A kinematic body isn't pushed by forces, so it counts as fixed like a collider without a
    // body.
    return !body || body->IsKinematic();
}

std::vector<NavObstacle> NavObstacles::FixedIn(const Engine& i_E) {
    std::vector<NavObstacle> out;
    for (const Collider* c : i_E.FindObjectsOfType<Collider>())
        if (IsFixed(*c)) out.push_back(Of(*c));
    return out;
}

} // namespace th

#include "game/camera/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/bodies/RubbishTruck.h"
#include "game/exit/ExitPoint.h"
#include "game/hose/WaterHydrant.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/paint/ColorCounter.h"
#include "platform/render/Camera.h"

namespace {

// A level whose player is not there yet is looked through again after this many frames.
constexpr long k_LookFrames = 30;
// Moving the camera back costs this many times a sideways move of the same length: the view keeps
// its scale and slides before it zooms out.
constexpr float k_BackWeight = 4.f;

using DVec = glm::dvec3;

} // namespace

th::Vector3 CameraFraming::Nearest(const th::Vector3& i_Target, const std::vector<HalfSpace>& i_Spaces,
                                   const th::Vector3& i_Back, float i_BackWeight) {
    // In coordinates y where the weighted distance is the plain length, c = target + M y with
    // M = 1 + (1/sqrt(w) - 1) b b^T; each half-space becomes g . y <= h.
    const DVec b = glm::length(i_Back) > 0 ? glm::normalize(DVec(i_Back)) : DVec(0, 0, -1);
    const double k = 1.0 / std::sqrt(double(std::max(i_BackWeight, 1e-3f))) - 1.0;
    auto m = [&](const DVec& i_X) { return i_X + k * glm::dot(b, i_X) * b; };
    struct Row {
        DVec G;
        double H;
    };
    std::vector<Row> rows;
    rows.reserve(i_Spaces.size());
    bool inside = true;
    double scale = 1;
    for (const HalfSpace& s : i_Spaces) {
        const Row row{m(DVec(s.A)), double(s.B) - glm::dot(DVec(s.A), DVec(i_Target))};
        if (!std::isfinite(row.H)) continue;
        inside = inside && row.H >= 0;
        scale = std::max(scale, std::abs(row.H));
        rows.push_back(row);
    }
    if (inside) return i_Target;
    // The nearest point lies on a face where at most three half-spaces are tight: the shortest y
    // that is tight on a set of them and inside the rest.
    const double tolerance = 1e-5 * scale;
    DVec best(0);
    double bestLength = std::numeric_limits<double>::infinity();
    DVec leastBad(0);
    double leastViolation = std::numeric_limits<double>::infinity();
    auto consider = [&](const DVec& i_Y) {
        double violation = 0;
        for (const Row& r : rows) violation = std::max(violation, glm::dot(r.G, i_Y) - r.H);
        if (violation <= tolerance) {
            const double length = glm::dot(i_Y, i_Y);
            if (length < bestLength) bestLength = length, best = i_Y;
        } else if (violation < leastViolation) {
            leastViolation = violation, leastBad = i_Y;
        }
    };
    // A point tight on a set of half-spaces is at least as far as the farthest of their planes: a
    // set that cannot beat the best found is passed over.
    const std::size_t n = rows.size();
    std::vector<double> reach(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Row& a = rows[i];
        const double aa = glm::dot(a.G, a.G);
        if (aa <= 1e-12) continue;
        reach[i] = a.H * a.H / aa;
        consider(a.G * (a.H / aa));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Row& a = rows[i];
        const double aa = glm::dot(a.G, a.G);
        if (reach[i] >= bestLength) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (reach[j] >= bestLength) continue;
            const Row& c = rows[j];
            const double ac = glm::dot(a.G, c.G), cc = glm::dot(c.G, c.G);
            const double det = aa * cc - ac * ac;
            if (std::abs(det) > 1e-12 * std::max(1.0, aa * cc)) {
                const double la = (a.H * cc - c.H * ac) / det, lc = (c.H * aa - a.H * ac) / det;
                consider(a.G * la + c.G * lc);
            }
            for (std::size_t l = j + 1; l < n; ++l) {
                if (reach[l] >= bestLength) continue;
                const Row& e = rows[l];
                const glm::dmat3 rowsOf = glm::transpose(glm::dmat3(a.G, c.G, e.G));
                const double d3 = glm::determinant(rowsOf);
                if (std::abs(d3) > 1e-12) consider(glm::inverse(rowsOf) * DVec(a.H, c.H, e.H));
            }
        }
    }
    const DVec y = std::isfinite(bestLength) ? best : leastBad;
    return th::Vector3(DVec(i_Target) + m(y));
}

void CameraFraming::FindLevel(const th::GameObject* i_Level) {
    m_Pieces = LevelPieces::Find(i_Level);
    m_Room = {};
    m_Bounds.Clear();
    m_Placed = false;
    if (!i_Level) return;
    if (const th::ColorCounter* floor = i_Level->GetComponentInChildren<th::ColorCounter>(true))
        m_Room = MeshBoundsOf(floor->GetGameObject());
}

// The corners of what must stay in view, and the middle of the cleaner.
void CameraFraming::KeptInView(std::vector<th::Vector3>& o_Points, th::Vector3& o_Cleaner) {
    o_Points.clear();
    auto add = [&](const th::GameObject* i_O) {
        if (!i_O) return WorldBox{};
        const WorldBox box = m_Bounds.Of(*i_O);
        if (!box.Empty())
            for (const th::Vector3& c : box.Corners()) o_Points.push_back(c);
        return box;
    };
    const th::GameObject& player = m_Pieces.Player->GetGameObject();
    const WorldBox cleaner = add(&player);
    o_Cleaner = cleaner.Empty() ? player.GetTransform().Position() : (cleaner.Min + cleaner.Max) * 0.5f;
    for (const auto& body : m_Pieces.Bodies)
        if (body && !body->IsThrownAway) {
            const th::GameObject& o = body->GetGameObject();
            add(o.Parent() ? o.Parent() : &o); // the ragdoll: every part of the body
        }
    for (const auto& point : m_Pieces.Disposals) {
        if (!point || point->IsClosed) continue;
        add(&point->GetGameObject());
        if (const ::PushableCar* car = point->PushableCar.Get()) add(&car->GetGameObject());
        if (const ::RubbishTruck* truck = point->RubbishTruck.Get()) add(&truck->GetGameObject());
    }
    if (m_Pieces.Hydrant) add(&m_Pieces.Hydrant->GetGameObject());
    if (m_Pieces.Exit) add(&m_Pieces.Exit->GetGameObject());
}

void CameraFraming::Apply(const th::Transform& i_Rig, th::Camera& i_Camera, float i_DeltaTime) {
    const th::Engine& engine = i_Camera.GetEngine();
    const long frame = engine.GetTime().FrameCount;
    const th::GameObject* level = i_Rig.GetGameObject().Parent();
    if (level != m_Pieces.Level.Get() || (level && !m_Pieces.Player && frame - m_LookedAt >= k_LookFrames)) {
        m_LookedAt = frame;
        FindLevel(level);
    }
    if (!m_Pieces.Player) return;
    const th::UiRect area = m_Area.Rect(engine);
    m_LastArea = area;
    const float width = float(i_Camera.PixelWidth()), height = float(i_Camera.PixelHeight());
    const float margin = area.Height * k_Margin;
    auto ndcX = [&](float i_Px) { return i_Px / width * 2.f - 1.f; };
    auto ndcY = [&](float i_Px) { return i_Px / height * 2.f - 1.f; };
    const float xl = ndcX(area.X + margin), xr = ndcX(area.X + area.Width - margin);
    const float yb = ndcY(area.Y + margin), yt = ndcY(area.Y + area.Height - margin);
    if (!(xl < xr && yb < yt)) return;

    th::Transform& cam = i_Camera.GetTransform();
    const th::Quaternion rot = cam.Rotation();
    const th::Vector3 r = rot * th::Axis::k_Right, u = rot * th::Axis::k_Up, f = rot * th::Axis::k_Forward;
    const float ty = std::tan(glm::radians(i_Camera.FieldOfView) * 0.5f), tx = ty * width / height;
    const th::Vector3 rig = i_Rig.Position();
    if (!m_Placed) m_Depth = std::max(glm::dot(rig - cam.Position(), f), 1.f);

    // The preferred place: the rig's point in the middle of the play area, as deep as placed.
    const float xm = (xl + xr) * 0.5f, ym = (yb + yt) * 0.5f;
    auto ray = [&](float i_X, float i_Y) { return f + i_X * tx * r + i_Y * ty * u; };
    const th::Vector3 back = glm::normalize(ray(xm, ym));
    const float distance = m_Depth / std::max(glm::dot(back, f), 0.1f);
    th::Vector3 focus = rig;
    if (!m_Room.Empty()) {
        // Held back from the room's edges: where the play area's edges meet the floor stays on it.
        const th::Vector3 from = focus - back * distance;
        const float floorY = m_Room.Max.y;
        auto onFloor = [&](float i_X, float i_Y, th::Vector3& o_Hit) {
            const th::Vector3 d = ray(i_X, i_Y);
            if (d.y > -1e-4f) return false;
            o_Hit = from + d * ((floorY - from.y) / d.y);
            return true;
        };
        auto hold = [](float i_At, float i_Lo, float i_Hi) {
            return i_Lo <= i_Hi ? std::clamp(i_At, i_Lo, i_Hi) : (i_Lo + i_Hi) * 0.5f;
        };
        th::Vector3 top, bottom, left, right;
        if (onFloor(xm, yt, top) && onFloor(xm, yb, bottom))
            focus.z = hold(focus.z, m_Room.Min.z + (focus.z - bottom.z), m_Room.Max.z - (top.z - focus.z));
        if (onFloor(xl, ym, left) && onFloor(xr, ym, right))
            focus.x = hold(focus.x, m_Room.Min.x + (focus.x - left.x), m_Room.Max.x - (right.x - focus.x));
    }
    const th::Vector3 preferred = focus - back * distance;

    // What must hold: every corner kept in view inside the play area, the cleaner in its middle.
    th::Vector3 cleaner;
    KeptInView(m_Points, cleaner);
    m_Spaces.clear();
    auto inside = [&](float i_X0, float i_X1, float i_Y0, float i_Y1, const th::Vector3* i_Begin,
                      const th::Vector3* i_End) {
        // A point q shows inside when n . (q - c) >= 0 for each side's inward normal n.
        const th::Vector3 normals[4] = {r - i_X0 * tx * f, i_X1 * tx * f - r, u - i_Y0 * ty * f,
                                        i_Y1 * ty * f - u};
        for (const th::Vector3& n : normals) {
            float b = std::numeric_limits<float>::infinity();
            for (const th::Vector3* q = i_Begin; q != i_End; ++q) b = std::min(b, glm::dot(n, *q));
            if (std::isfinite(b)) m_Spaces.push_back({n, b});
        }
    };
    inside(xl, xr, yb, yt, m_Points.data(), m_Points.data() + m_Points.size());
    const float hx = (xr - xl) * 0.5f * k_Middle, hy = (yt - yb) * 0.5f * k_Middle;
    inside(xm - hx, xm + hx, ym - hy, ym + hy, &cleaner, &cleaner + 1);

    const th::Vector3 goal = Nearest(preferred, m_Spaces, -back, k_BackWeight);
    if (!m_Placed) {
        m_Last = goal;
        m_Placed = true;
    } else {
        const float t = 1.f - std::exp(-k_EaseRate * std::max(i_DeltaTime, 0.f));
        m_Last = Nearest(m_Last + (goal - m_Last) * t, m_Spaces, -back, k_BackWeight);
    }
    cam.SetPosition(m_Last);
}

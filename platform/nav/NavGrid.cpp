/*
 * Turns obstacle outlines into per-cell data and answers walking queries from it. Three arrays
 * (blocked, soft, extra cost) share one row-by-row index. Build sizes the grid, stamps the
 * obstacles and then spreads the wall cost outwards from the blocked cells, so blocking more cells
 * afterwards leaves that cost out of date. In Vector2 values, y holds world z.
 */
#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace th {

namespace {
float Cross(Vector2 i_A, Vector2 i_B) { return i_A.x * i_B.y - i_A.y * i_B.x; }

float SegmentDistance(Vector2 i_P, Vector2 i_A, Vector2 i_B) {
    const Vector2 ab = i_B - i_A;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length would divide by zero; t = 0 makes it the distance to the point i_A.
    const float t = len2 > 0 ? std::clamp(glm::dot(i_P - i_A, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(i_P - (i_A + ab * t));
}

// Distance from a point to a convex outline (0 inside); either winding.
float HullDistance(Vector2 i_P, const std::vector<Vector2>& i_Hull) {
    const std::size_t n = i_Hull.size();
    if (n == 1) return glm::length(i_P - i_Hull[0]);
    bool pos = false, neg = false;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = i_Hull[i], b = i_Hull[(i + 1) % n];
        const float c = Cross(b - a, i_P - a);
        // A point inside a convex outline lies on the same side of every edge, so seeing both
        // signs means outside. Two-point outlines are traced there and back, and the n >= 3 test
        // below keeps them to plain segment distance.
        pos = pos || c > 0;
        neg = neg || c < 0;
        best = std::min(best, SegmentDistance(i_P, a, b));
    }
    return n >= 3 && !(pos && neg) ? 0.f : best;
}
} // namespace

NavGrid::NavGrid(Vector2 i_Min, Vector2 i_Max, float i_CellSize) : m_Min(i_Min), m_Cell(i_CellSize) {
    // Rounds up so the far edge is covered: 2.1 m in cells of 0.25 m gives 8.4, so 9 cells. An
    // area of no width still gets one.
    m_W = std::max(1, int(std::ceil((i_Max.x - i_Min.x) / i_CellSize)));
    m_H = std::max(1, int(std::ceil((i_Max.y - i_Min.y) / i_CellSize)));
    m_Blocked.assign(std::size_t(m_W) * m_H, 0);
    m_Soft.assign(std::size_t(m_W) * m_H, 0);
    m_Penalty.assign(std::size_t(m_W) * m_H, 0.f);
}

NavGrid NavGrid::Build(const std::vector<NavObstacle>& i_Obstacles, const NavGridDef& i_Def) {
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const NavObstacle& o : i_Obstacles)
        for (Vector2 p : o.Hull)
            lo = glm::min(lo, p - Vector2(o.Radius)), hi = glm::max(hi, p + Vector2(o.Radius));
    // Without any outline point the bounds are still inverted; the grid then covers just the
    // margin around the origin, 8 by 8 cells with the defaults.
    if (lo.x > hi.x) lo = hi = Vector2(0);
    NavGrid grid(lo - Vector2(i_Def.Margin), hi + Vector2(i_Def.Margin), i_Def.CellSize);
    for (const NavObstacle& o : i_Obstacles)
        if (o.MaxY >= i_Def.MinY && o.MinY <= i_Def.MaxY) grid.Stamp(o, i_Def.Clearance);
    grid.AddWallPenalty(i_Def.WallPenaltyCells, i_Def.WallPenalty);
    return grid;
}

NavCell NavGrid::CellAt(Vector2 i_P) const {
    // floor, not a plain cast, which rounds towards zero: at -0.1 m from m_Min with 0.25 m cells,
    // -0.4 must give cell -1, not cell 0 inside the grid.
    return {int(std::floor((i_P.x - m_Min.x) / m_Cell)), int(std::floor((i_P.y - m_Min.y) / m_Cell))};
}

Vector2 NavGrid::CenterOf(NavCell i_C) const {
    return {m_Min.x + (float(i_C.X) + 0.5f) * m_Cell, m_Min.y + (float(i_C.Z) + 0.5f) * m_Cell};
}

void NavGrid::SetBlocked(NavCell i_C, bool i_Blocked) {
    if (Contains(i_C)) m_Blocked[Index(i_C)] = i_Blocked;
}

// Narrows the search to the outline's bounding box widened by r and cut to the grid, then tests
// each cell centre there against the true distance. Stamp and StampSoft share it, so they cover
// the same cells.
template <class F> void NavGrid::ForCellsNear(const NavObstacle& i_O, float i_Clearance, F&& i_Do) {
    if (i_O.Hull.empty()) return;
    const float r = i_O.Radius + i_Clearance;
    Vector2 lo = i_O.Hull[0], hi = i_O.Hull[0];
    for (Vector2 p : i_O.Hull) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const NavCell a = CellAt(lo - Vector2(r)), b = CellAt(hi + Vector2(r));
    for (int z = std::max(0, a.Z); z <= std::min(m_H - 1, b.Z); ++z)
        for (int x = std::max(0, a.X); x <= std::min(m_W - 1, b.X); ++x)
            if (HullDistance(CenterOf({x, z}), i_O.Hull) <= r) i_Do(Index({x, z}));
}

void NavGrid::Stamp(const NavObstacle& i_O, float i_Clearance) {
    ForCellsNear(i_O, i_Clearance, [&](int i_Index) { m_Blocked[std::size_t(i_Index)] = 1; });
}

void NavGrid::StampSoft(const NavObstacle& i_O, float i_Clearance, float i_Cost) {
    ForCellsNear(i_O, i_Clearance, [&](int i_Index) {
        if (m_Soft[std::size_t(i_Index)]) return; // two pushables over a cell cost as one
        m_Soft[std::size_t(i_Index)] = 1;
        m_Penalty[std::size_t(i_Index)] += i_Cost;
    });
}

// Spreads breadth first from all blocked cells at once, over eight neighbours, so a diagonal step
// counts as one. The first visit to a cell gives its smallest distance. Costs are added to what is
// there, so a second call adds up.
void NavGrid::AddWallPenalty(int i_Cells, float i_Cost) {
    if (i_Cells <= 0) return;
    std::vector<int> dist(m_Blocked.size(), -1);
    std::deque<int> open;
    for (int i = 0; i < int(m_Blocked.size()); ++i)
        if (m_Blocked[i]) dist[i] = 0, open.push_back(i);
    while (!open.empty()) {
        const int i = open.front();
        open.pop_front();
        // Cells at the full distance get their cost but pass nothing on.
        if (dist[i] >= i_Cells) continue;
        const NavCell c = CellOfIndex(i);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const NavCell n{c.X + dx, c.Z + dz};
                if (!Contains(n) || dist[Index(n)] >= 0) continue;
                dist[Index(n)] = dist[i] + 1;
                // With 2 cells and a cost of 0.5, distance 1 adds 0.5 * 2 / 2 = 0.5 and distance 2
                // adds 0.5 * 1 / 2 = 0.25.
                m_Penalty[Index(n)] += i_Cost * float(i_Cells + 1 - dist[Index(n)]) / float(i_Cells);
                open.push_back(Index(n));
            }
    }
}

// Walks every cell the segment passes through (a corner crossing checks both side cells). Soft
// cells stop it too, past the first: a shortcut never runs through something to be pushed.
bool NavGrid::LineOfSight(Vector2 i_A, Vector2 i_B) const {
    NavCell c = CellAt(i_A);
    const NavCell end = CellAt(i_B);
    auto stops = [&](NavCell i_C) { return IsBlocked(i_C) || IsSoft(i_C); };
    // The start is tested only for being blocked, so a line can lead out of a soft cell.
    if (IsBlocked(c) || stops(end)) return false;
    const Vector2 d = i_B - i_A;
    const int sx = d.x > 0 ? 1 : -1, sz = d.y > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // The share of the segment needed to cross one cell: 1 m along x with 0.25 m cells gives 0.25.
    // An axis without movement gets infinity and is never stepped.
    const float dtx = d.x != 0 ? m_Cell / std::abs(d.x) : inf, dtz = d.y != 0 ? m_Cell / std::abs(d.y) : inf;
    const Vector2 start = (i_A - m_Min) / m_Cell;
    // The share up to the first cell border: from 2.25 cells, 0.75 of a cell going right, 0.25
    // going left.
    float tx =
        d.x != 0 ? ((sx > 0 ? std::floor(start.x) + 1 - start.x : start.x - std::floor(start.x)) * dtx) : inf;
    float tz =
        d.y != 0 ? ((sz > 0 ? std::floor(start.y) + 1 - start.y : start.y - std::floor(start.y)) * dtz) : inf;
    // The small slack lets a border lying right at the segment's end be crossed despite rounding.
    while (!(c == end) && std::min(tx, tz) <= 1.f + 1e-5f) {
        if (std::abs(tx - tz) < 1e-6f) { // through a corner: both side cells must be free
            if (stops({c.X + sx, c.Z}) || stops({c.X, c.Z + sz})) return false;
            c = {c.X + sx, c.Z + sz};
            tx += dtx, tz += dtz;
        } else if (tx < tz) {
            c.X += sx, tx += dtx;
        } else {
            c.Z += sz, tz += dtz;
        }
        if (stops(c)) return false;
    }
    return true;
}

// Scans the whole square of cells around i_P and keeps the nearest free centre; on a tie the first
// in row order wins. The limit applies to the centre, so even a free cell under i_P can be too
// far. o_Cell stays unchanged when nothing is found.
bool NavGrid::NearestFree(Vector2 i_P, float i_MaxMetres, NavCell& o_Cell) const {
    const NavCell c = CellAt(i_P);
    const int r = int(std::ceil(i_MaxMetres / m_Cell));
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (int z = c.Z - r; z <= c.Z + r; ++z)
        for (int x = c.X - r; x <= c.X + r; ++x) {
            if (IsBlocked({x, z})) continue;
            const float d = glm::length(CenterOf({x, z}) - i_P);
            if (d <= i_MaxMetres && d < best) best = d, o_Cell = {x, z}, found = true;
        }
    return found;
}

} // namespace th

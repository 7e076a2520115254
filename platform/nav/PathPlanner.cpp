/*
 * Runs one A* search per call and turns the result into a polyline. FindPath settles the start
 * cell, expands cells until one lies within reach, follows parent links back, then straightens and
 * measures the points. The scratch arrays outlive a call; a search number marks which entries
 * belong to the current one.
 */
#include "platform/nav/PathPlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace th {

namespace {
struct Open {
    float F;
    int Index;
    // Lowest cost first, then lowest index: a strict order, so the search is the same every time.
    bool operator>(const Open& i_O) const { return F != i_O.F ? F > i_O.F : Index > i_O.Index; }
};
constexpr float k_Sqrt2 = 1.41421356f;
} // namespace

bool PathPlanner::FindPath(const NavGrid& i_Grid, Vector2 i_Start, Vector2 i_Goal, float i_Reach,
                           NavPath& o_Path, float i_StartSlack) {
    m_Failure.clear();
    o_Path = {};
    NavCell start = i_Grid.CellAt(i_Start);
    const bool startFree = !i_Grid.IsBlocked(start);
    if (!startFree && !i_Grid.NearestFree(i_Start, i_StartSlack, start)) {
        m_Failure = "the start is walled in";
        return false;
    }
    const std::size_t n = std::size_t(i_Grid.Width()) * i_Grid.Height();
    // The arrays only grow. Zeroed marks with m_Search back at 0 make the increment below yield 1,
    // so no cell looks visited yet.
    if (m_G.size() < n) {
        m_G.resize(n);
        m_Parent.resize(n);
        m_Visit.assign(n, 0);
        m_Search = 0;
    }
    ++m_Search;
    const float cell = i_Grid.CellSize();
    // Straight distance less the reach, as the search may stop at the disc's edge: 5 m away with
    // reach 2 gives 3.
    auto h = [&](NavCell i_C) { return std::max(0.f, glm::length(i_Grid.CenterOf(i_C) - i_Goal) - i_Reach); };
    // Must run before a cell's m_G is read, or a cost left by an earlier search would be compared.
    auto touch = [&](int i_I) {
        if (m_Visit[i_I] != m_Search) m_Visit[i_I] = m_Search, m_G[i_I] = INFINITY, m_Parent[i_I] = -1;
    };

    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    const int s = i_Grid.Index(start);
    touch(s);
    m_G[s] = 0;
    open.push({h(start), s});
    int found = -1;
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        const NavCell c = i_Grid.CellOfIndex(top.Index);
        // A cheaper route pushes a cell again and leaves its old entry queued, whose F then
        // exceeds the current cost. The margin absorbs rounding.
        if (top.F > m_G[top.Index] + h(c) + 1e-4f) continue; // a stale entry
        ++o_Path.Expanded;
        if (glm::length(i_Grid.CenterOf(c) - i_Goal) <= i_Reach) {
            found = top.Index;
            break;
        }
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const NavCell nb{c.X + dx, c.Z + dz};
                // Nothing else guards the indexing of nb below, so cells off the grid have to
                // count as blocked here.
                if (i_Grid.IsBlocked(nb)) continue;
                const bool diagonal = dx != 0 && dz != 0;
                if (diagonal && (i_Grid.IsBlocked({c.X + dx, c.Z}) || i_Grid.IsBlocked({c.X, c.Z + dz})))
                    continue;
                const int ni = i_Grid.Index(nb);
                const float g =
                    m_G[top.Index] + cell * (diagonal ? k_Sqrt2 : 1.f) * (1.f + i_Grid.Penalty(nb));
                touch(ni);
                if (g >= m_G[ni]) continue;
                m_G[ni] = g;
                m_Parent[ni] = top.Index;
                open.push({g + h(nb), ni});
            }
    }
    if (found < 0) {
        m_Failure = "no path";
        return false;
    }

    // The start's parent is -1, set by touch, which ends the walk.
    for (int i = found; i >= 0; i = m_Parent[i])
        o_Path.Points.push_back(i_Grid.CenterOf(i_Grid.CellOfIndex(i)));
    std::reverse(o_Path.Points.begin(), o_Path.Points.end());
    if (startFree)
        o_Path.Points.front() = i_Start; // from where the walker is, not its cell's centre
    else
        o_Path.Points.insert(o_Path.Points.begin(), i_Start);
    Straighten(i_Grid, o_Path.Points);
    for (std::size_t i = 1; i < o_Path.Points.size(); ++i)
        o_Path.Length += glm::length(o_Path.Points[i] - o_Path.Points[i - 1]);
    return true;
}

// Greedy: from each kept point, j advances until sight first fails. If 0 sees 2 but not 3, and 2
// sees 4, points 0 to 4 become 0, 2, 4.
void PathPlanner::Straighten(const NavGrid& i_Grid, std::vector<Vector2>& io_Points) {
    if (io_Points.size() < 3) return;
    std::vector<Vector2> out{io_Points.front()};
    std::size_t i = 0;
    while (i + 1 < io_Points.size()) {
        std::size_t j = i + 1; // the next point is always reachable: neighbouring cells
        while (j + 1 < io_Points.size() && i_Grid.LineOfSight(io_Points[i], io_Points[j + 1])) ++j;
        out.push_back(io_Points[j]);
        i = j;
    }
    io_Points = std::move(out);
}

} // namespace th

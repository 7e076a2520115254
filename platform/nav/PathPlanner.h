#pragma once
// A* over a NavGrid: eight neighbours, no cutting past a blocked corner, the octile length plus each
// cell's penalty as the cost; ties broken by cell index, so the same grid always gives the same
// path. The goal is a disc: any free cell whose centre lies within the reach of the goal point
// will do, so a goal inside an obstacle (a body against a wall, a dumpster's mouth) is reachable
// from its side. Not thread-safe (keeps its scratch arrays between searches).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"

namespace th {

struct NavPath {
    /// World (x, z) points from the start to the end, straightened where the grid allows.
    std::vector<Vector2> Points;
    /// Metres along the points.
    float Length = 0;
    /// Cells the search expanded, for the benchmarks.
    int Expanded = 0;
};

class PathPlanner {
public:
    /// Why the last search failed: "the start is walled in", "no path", ...
    const std::string& Failure() const { return m_Failure; }

    /// A path from i_Start to within i_Reach metres of i_Goal; false (see Failure) when none
    /// exists. A start on a blocked cell (pushed against a wall) starts from the nearest free cell
    /// within i_StartSlack metres.
    bool FindPath(const NavGrid& i_Grid, Vector2 i_Start, Vector2 i_Goal, float i_Reach, NavPath& o_Path,
                  float i_StartSlack = 1.5f);

    /// Drops the points a walker can skip by going straight (line of sight on the grid).
    static void Straighten(const NavGrid& i_Grid, std::vector<Vector2>& io_Points);

private:
    std::vector<float> m_G;
    std::vector<std::int32_t> m_Parent;
    std::vector<std::uint32_t> m_Visit; // search number that last touched the cell
    std::uint32_t m_Search = 0;
    std::string m_Failure;
};

} // namespace th

#pragma once
// A walkability grid over the floor plane (world x and z): square cells, each free or blocked, with
// an extra cost that keeps paths away from walls. Obstacles are stamped in widened by the walker's
// radius, so a path through free cell centres keeps the walker clear of them. Not thread-safe.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavObstacle.h"

namespace th {

/// How to build a grid from obstacles (NavGrid::Build).
struct NavGridDef {
    /// Metres per cell side.
    float CellSize = 0.25f;
    /// The walker's radius: obstacles are widened by it.
    float Clearance = 0.4f;
    /// Heights that block a walker on the floor: obstacles wholly below MinY (the floor, low
    /// kerbs it steps over) or above MaxY (a beam overhead) are left out.
    float MinY = 0.15f;
    float MaxY = 1.8f;
    /// Cost per metre in the cells next to a wall, falling off over WallPenaltyCells cells, so
    /// paths keep a little off walls where there is room.
    float WallPenalty = 0.5f;
    int WallPenaltyCells = 2;
    /// Extra floor around the obstacles' outlines that the grid covers.
    float Margin = 1.f;
};

struct NavCell {
    int X = 0, Z = 0;
    bool operator==(const NavCell&) const = default;
};

class NavGrid {
public:
    NavGrid() = default;
    /// Cells of i_CellSize metres covering [i_Min, i_Max] (world x, z), all free.
    NavGrid(Vector2 i_Min, Vector2 i_Max, float i_CellSize);
    /// A grid over every obstacle's outline (all of them, also those outside the height band)
    /// plus the margin, with the obstacles of the band stamped in and the wall penalty added.
    static NavGrid Build(const std::vector<NavObstacle>& i_Obstacles, const NavGridDef& i_Def = {});

    int Width() const { return m_W; }
    int Height() const { return m_H; }
    float CellSize() const { return m_Cell; }
    Vector2 Min() const { return m_Min; }

    bool Contains(NavCell i_C) const { return i_C.X >= 0 && i_C.Z >= 0 && i_C.X < m_W && i_C.Z < m_H; }
    /// The cell under a world (x, z) point (may lie outside the grid).
    NavCell CellAt(Vector2 i_P) const;
    Vector2 CenterOf(NavCell i_C) const;

    /// Outside the grid counts as blocked.
    bool IsBlocked(NavCell i_C) const { return !Contains(i_C) || m_Blocked[Index(i_C)]; }
    void SetBlocked(NavCell i_C, bool i_Blocked);
    /// Extra cost per metre walked through the cell (0 for open floor).
    float Penalty(NavCell i_C) const { return Contains(i_C) ? m_Penalty[Index(i_C)] : 0.f; }
    /// Under something a walker can push out of the way (StampSoft): walkable at a cost.
    bool IsSoft(NavCell i_C) const { return Contains(i_C) && m_Soft[Index(i_C)]; }

    /// Blocks every cell whose centre lies within i_Obstacle.Radius + i_Clearance of its outline.
    void Stamp(const NavObstacle& i_Obstacle, float i_Clearance);
    /// The same cells as Stamp for something that a walker pushes aside (a car that can roll):
    /// they stay free but cost i_Cost more per metre, so paths go round it where they can and
    /// through it where they must; no straight shortcut (LineOfSight) crosses them.
    void StampSoft(const NavObstacle& i_Obstacle, float i_Clearance, float i_Cost);
    /// Adds cost near blocked cells: i_Cost per metre in cells next to one, falling off to 0 at
    /// i_Cells cells away. Call after the last Stamp.
    void AddWallPenalty(int i_Cells, float i_Cost);

    /// True when a walker's centre can go straight from a to b through free cells only, none of
    /// them soft but the first.
    bool LineOfSight(Vector2 i_A, Vector2 i_B) const;
    /// The free cell nearest to i_P within i_MaxMetres, searching ring by ring; false when none.
    bool NearestFree(Vector2 i_P, float i_MaxMetres, NavCell& o_Cell) const;

    int Index(NavCell i_C) const { return i_C.Z * m_W + i_C.X; }
    NavCell CellOfIndex(int i_Index) const { return {i_Index % m_W, i_Index / m_W}; }

private:
    Vector2 m_Min{0, 0};
    float m_Cell = 1;
    int m_W = 0, m_H = 0;
    template <class F> void ForCellsNear(const NavObstacle& i_Obstacle, float i_Clearance, F&& i_Do);

    std::vector<std::uint8_t> m_Blocked;
    std::vector<std::uint8_t> m_Soft;
    std::vector<float> m_Penalty;
};

} // namespace th

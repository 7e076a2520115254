/*
 * Stores the points of a line and hands them out in world space. Edits touch only the stored list;
 * local points are transformed anew on each WorldPositions call, so they follow the object.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace th {

void LineRenderer::SetPositionCount(int i_Count) {
    // A negative count empties the line.
    m_Positions.resize(static_cast<std::size_t>(std::max(0, i_Count)));
}

void LineRenderer::SetPosition(int i_Index, const Vector3& i_Position) {
    if (i_Index < 0 || i_Index >= PositionCount()) {
        Log::Warning("LineRenderer.SetPosition: index ", i_Index, " outside 0..", PositionCount() - 1);
        return;
    }
    m_Positions[static_cast<std::size_t>(i_Index)] = i_Position;
}

Vector3 LineRenderer::GetPosition(int i_Index) const {
    // Unlike SetPosition, a bad index is answered silently with the origin.
    if (i_Index < 0 || i_Index >= PositionCount()) return Vector3(0);
    return m_Positions[static_cast<std::size_t>(i_Index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (UseWorldSpace) return m_Positions;
    std::vector<Vector3> out;
    out.reserve(m_Positions.size());
    const Transform& t = GetGameObject().GetTransform();
    for (const Vector3& p : m_Positions) out.push_back(t.TransformPoint(p));
    return out;
}

} // namespace th

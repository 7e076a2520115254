/*
 * Copies the rope's points into a line renderer, index for index, so an unset point is skipped
 * without shifting the others.
 */
#include "game/hose/SimpleRope.h"

#include "platform/core/Engine.h"

void SimpleRope::OnEnable() {
    Component::OnEnable();
    if (th::LineRenderer* line = Rope.Get()) line->SetPositionCount(static_cast<int>(Points.size()));
}

void SimpleRope::FixedUpdate() {
    Component::FixedUpdate();
    SetRopeLine();
}

// Overwrites the positions from the physics step with the drawn poses; without this the line would
// drift from points drawn between two steps.
void SimpleRope::LateUpdate() {
    Component::LateUpdate();
    th::LineRenderer* line = Rope.Get();
    if (!line) return;
    const th::RenderPoses& poses = GetEngine().Poses();
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (const th::GameObject* p = Points[i].Get())
            line->SetPosition(static_cast<int>(i), poses.Position(p->GetTransform()));
}

void SimpleRope::SetRopeLine() {
    th::LineRenderer* line = Rope.Get();
    if (!line) return;
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (const th::GameObject* p = Points[i].Get())
            line->SetPosition(static_cast<int>(i), p->GetTransform().Position());
}

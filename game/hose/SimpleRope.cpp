/*
 * Keeps a line renderer on a chain of objects; enabling sizes the line, then each physics step
 * copies the positions.
 */
#include "game/hose/SimpleRope.h"

void SimpleRope::OnEnable() {
    Component::OnEnable();
    if (th::LineRenderer* line = Rope.Get()) line->SetPositionCount(static_cast<int>(Points.size()));
}

void SimpleRope::FixedUpdate() {
    Component::FixedUpdate();
    SetRopeLine();
}

void SimpleRope::SetRopeLine() {
    th::LineRenderer* line = Rope.Get();
    if (!line) return;
    // An empty point is skipped, so its line point keeps its last position.
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (const th::GameObject* p = Points[i].Get())
            line->SetPosition(static_cast<int>(i), p->GetTransform().Position());
}

/*
 * Finds a canvas below this object once, then compares the rounded screen ratio with the
 * configured one every frame and switches the canvas to match.
 */
#include "game/motion/IphoneXDiagram.h"

#include <cfenv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

double IphoneXDiagram::RoundTwoDecimals(double i_Value) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(i_Value * 100.0) / 100.0;
    std::fesetround(mode);
    return rounded;
}

void IphoneXDiagram::Awake() {
    th::Component::Awake();
    th::GameObject& self = GetGameObject();
    // Only the children are searched, so a canvas on this object itself is not picked up.
    for (std::size_t i = 0; i < self.ChildCount() && !m_Canvas; ++i)
        m_Canvas = self.Child(i)->GetComponentInChildren<th::Canvas>(true);
}

void IphoneXDiagram::Update() {
    th::Canvas* canvas = m_Canvas.Get();
    const th::Screen* screen = GetEngine().FindSystem<th::Screen>();
    if (!canvas || !screen || screen->Width <= 0) return;
    const double ratio =
        RoundTwoDecimals(static_cast<float>(screen->Height) / static_cast<float>(screen->Width));
    // Exact comparison works because both sides are rounded alike: 2436 / 1125 = 2.1653 becomes
    // 217 / 100, and so does 2.17.
    const bool match = ratio == RoundTwoDecimals(IphoneXAspectRatio);
    if (canvas->Enabled() != match) canvas->SetEnabled(match);
}

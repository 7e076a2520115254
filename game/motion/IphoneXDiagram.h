#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

/// An overlay for tall screens: its canvas (the first among its children) is enabled exactly when
/// the screen's height / width, rounded to two decimals (an exact half to the even neighbour),
/// equals IphoneXAspectRatio rounded the same way. Checked every frame; written only on a change.
class IphoneXDiagram : public th::Component {
public:
    float IphoneXAspectRatio = 0;

    void Awake() override;
    void Update() override;

    /// i_Value rounded to two decimals, an exact half going to the even neighbour.
    static double RoundTwoDecimals(double i_Value);

    static void Reflect(th::Reflector<IphoneXDiagram>& r) {
        r.Field("IphoneXAspectRatio", &IphoneXDiagram::IphoneXAspectRatio);
    }

private:
    th::Ref<th::Canvas> m_Canvas;
};

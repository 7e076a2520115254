#pragma once
#include "kit/motion/AnimatorBase.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace VelmoraSDKSlim {

/// Blinks a text label's colour from Initial to Final. Its colour tween's target is the label,
/// not the node, so resets and stops of the node leave it running; a reset sets Initial again.
class TextBlinker : public AnimatorBase {
public:
    th::Color Initial{0, 0, 0, 0};
    th::Color Final{0, 0, 0, 0};
    th::Ref<th::Text> Text;

    void Awake() override;
    void ResetValues() override;
    void StartAnimation() override;

    static void Reflect(th::Reflector<TextBlinker>& r) {
        r.Base<AnimatorBase>()
            .Field("Initial", &TextBlinker::Initial)
            .Field("Final", &TextBlinker::Final)
            .Field("Text", &TextBlinker::Text);
    }

private:
    th::Tween ColourTo(const th::Color& i_Colour, float i_Duration);
};

} // namespace VelmoraSDKSlim

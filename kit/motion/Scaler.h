#pragma once
#include "kit/motion/AnimatorBase.h"
#include "platform/core/Math.h"

namespace VelmoraSDKSlim {

/// Scales its object to FinalScale and back to its rest scale; with SetInitialScaleStart each
/// start begins from InitialScale. Runs in UpdateType's phase, on unscaled time with
/// UpdateFrameIndependant.
class Scaler : public AnimatorBase {
public:
    th::Vector3 FinalScale{0, 0, 0};
    bool SetInitialScaleStart = false;
    th::Vector3 InitialScale{0, 0, 0};

    void Awake() override;
    void ResetValues() override;
    void StartAnimation() override;

    static void Reflect(th::Reflector<Scaler>& r) {
        r.Base<AnimatorBase>()
            .Field("FinalScale", &Scaler::FinalScale)
            .Field("SetInitialScaleStart", &Scaler::SetInitialScaleStart)
            .Field("InitialScale", &Scaler::InitialScale);
    }

private:
    th::Vector3 m_InitialScale{1, 1, 1};
};

} // namespace VelmoraSDKSlim

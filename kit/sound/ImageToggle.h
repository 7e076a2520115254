#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace VelmoraSDKSlim {

/// A two-image switch for settings buttons: the on image shows in the on state, the off image in
/// the off state (each image's component is enabled or disabled). Main thread.
class ImageToggle : public th::Component {
public:
    th::Ref<th::Image> OnImage;
    th::Ref<th::Image> OffImage;

    void Set(bool i_State);
    void Toggle() { Set(!m_State); }
    bool State() const { return m_State; }

    static void Reflect(th::Reflector<ImageToggle>& r) {
        r.Field("m_State", &ImageToggle::m_State)
            .Field("OnImage", &ImageToggle::OnImage)
            .Field("OffImage", &ImageToggle::OffImage);
    }

private:
    bool m_State = false;
};

} // namespace VelmoraSDKSlim

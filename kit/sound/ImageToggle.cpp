/*
 * Switches two optional images in opposition, after recording the state that Toggle() inverts.
 */
#include "kit/sound/ImageToggle.h"

namespace VelmoraSDKSlim {

void ImageToggle::Set(bool i_State) {
    m_State = i_State;
    if (th::Image* on = OnImage.Get()) on->SetEnabled(i_State);
    if (th::Image* off = OffImage.Get()) off->SetEnabled(!i_State);
}

} // namespace VelmoraSDKSlim

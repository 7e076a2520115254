#pragma once
// Follows the ads manager's banner shown and hidden events and gives the banner's height in the
// units of any canvas.
#include "kit/core/Singleton.h"
#include "platform/assets/Reflection.h"

namespace th {
class Canvas;
}

namespace VelmoraSDKSlim {

/// Main thread.
class BannerHelpManager : public Singleton<BannerHelpManager> {
public:
    /// 0 with no banner up; otherwise the banner's height in i_Canvas's units (its pixels divided by
    /// the canvas's scale).
    float GetBannerSize(const th::Canvas& i_Canvas) const;
    /// The banner's height in pixels (32, 50 or 90 dp by the screen's height).
    int getBannerSize() const;
    bool IsHaveBanner() const { return m_IsHaveBanner; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(th::Reflector<BannerHelpManager>& r) { r.Base<Singleton<BannerHelpManager>>(); }

private:
    void OnBannerShown() { m_IsHaveBanner = true; }
    void OnBannerHidden() { m_IsHaveBanner = false; }

    bool m_IsHaveBanner = false;
};

} // namespace VelmoraSDKSlim

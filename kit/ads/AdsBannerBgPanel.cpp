/*
 * Sizes the background behind a banner and tells layouts how much room the banner takes. Both the
 * panel and the help manager listen to the ads manager's banner events while enabled, and both
 * derive the banner height from the same screen data. The panel works in its rectangle's units and
 * can convert its height to the main canvas; the help manager converts pixels straight to a given
 * canvas.
 */
#include "kit/ads/AdsBannerBgPanel.h"

#include "kit/ads/AdsManager.h"
#include "kit/ads/BannerHelpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerSize.h"

namespace VelmoraSDKSlim {

namespace {
th::Screen ScreenOf(const th::Engine& i_Engine) {
    const th::Screen* s = i_Engine.FindSystem<th::Screen>();
    // Without a screen system a default Screen stands in, so callers need no null check.
    return s ? *s : th::Screen{};
}
int BannerPixels(const th::Engine& i_Engine) {
    const th::Screen s = ScreenOf(i_Engine);
    return th::BannerSize::HeightPixels(s.Height, s.Dpi);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Panel

void AdsBannerBgPanel::Awake() {
    th::Component::Awake();
    // Fills in missing references first, since hiding the image depends on one of them. The image
    // then stays hidden until a banner is shown.
    OnEditorValidate();
    if (th::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(false);
}

// Fills only references that are still empty, so those already set are kept. The rectangle comes
// from the image and therefore has to be resolved after it.
void AdsBannerBgPanel::OnEditorValidate() {
    if (!BannerBgPanelImage) {
        for (th::Image* image : GetGameObject().GetComponentsInChildren<th::Image>(true)) {
            BannerBgPanelImage = image;
            break;
        }
    }
    if (!m_PanelRect)
        if (th::Image* image = BannerBgPanelImage.Get()) m_PanelRect = image->Rect();
    if (!m_AdsCanvas) m_AdsCanvas = GetGameObject().GetComponentInParent<th::Canvas>();
}

// The panel follows the ads manager's banner events.
void AdsBannerBgPanel::OnEnable() {
    th::Component::OnEnable();
    AdsManager::OnBannerShown.Add(this, &AdsBannerBgPanel::OnManagerBannerShown);
    AdsManager::OnBannerHidden.Add(this, &AdsBannerBgPanel::OnManagerBannerHidden);
}

void AdsBannerBgPanel::OnDisable() {
    th::Component::OnDisable();
    AdsManager::OnBannerShown.Remove(this, &AdsBannerBgPanel::OnManagerBannerShown);
    AdsManager::OnBannerHidden.Remove(this, &AdsBannerBgPanel::OnManagerBannerHidden);
}

void AdsBannerBgPanel::OnBannerShown(const std::string&) {
    m_IsBannerShown = true;
    if (th::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(true);
    // The flag, image and height are updated before the listeners run, so a listener that asks for
    // the height gets the new one.
    updatePanelRect();
    StateUpdatedListeners.Raise(this);
}

void AdsBannerBgPanel::OnBannerHidden(const std::string&) {
    m_IsBannerShown = false;
    if (th::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(false);
    StateUpdatedListeners.Raise(this);
}

int AdsBannerBgPanel::getBannerSize() const { return BannerPixels(GetEngine()); }

void AdsBannerBgPanel::updatePanelRect() {
    th::RectTransform* rect = m_PanelRect.Get();
    if (!rect) return;
    // The banner's pixels in the rectangle's own units.
    const float pixelsPerUnit = rect->PixelScale().y;
    // A 150 pixel banner at a scale of 3 becomes 50 units. A scale of zero or less counts as 1 to
    // avoid dividing by it.
    rect->SetHeight(static_cast<float>(getBannerSize()) / (pixelsPerUnit > 0 ? pixelsPerUnit : 1.f));
}

float AdsBannerBgPanel::GetHeight(th::Canvas* i_MainCanvas) const {
    const th::Canvas* ads = m_AdsCanvas.Get();
    const th::RectTransform* rect = m_PanelRect.Get();
    if (!i_MainCanvas || !ads || !rect || !GetGameObject().ActiveInHierarchy()) return 0;
    const float adsHeight = ads->Size().y;
    if (adsHeight <= 0) return 0;
    // Keeps the same share of the canvas height: 50 units on an ads canvas 1000 high become 100 on
    // a main canvas 2000 high.
    return rect->Height() * i_MainCanvas->Size().y / adsHeight;
}

// Prefers the first camera-space canvas, falls back to the first canvas found, and returns nullptr
// when there is none. The choice is reused for as long as the cached reference resolves.
th::Canvas* AdsBannerBgPanel::m_MainCanvas() {
    if (th::Canvas* cached = m_MainCanvasCache.Get()) return cached;
    th::Canvas* first = nullptr;
    for (th::Canvas* c : GetEngine().FindObjectsOfType<th::Canvas>()) {
        if (c->RenderMode == th::eCanvasRenderMode::ScreenSpaceCamera) {
            m_MainCanvasCache = c;
            return c;
        }
        if (!first) first = c;
    }
    m_MainCanvasCache = first;
    return first;
}

void AdsBannerBgPanel::Update() {
    th::Component::Update();
    const th::Screen s = ScreenOf(GetEngine());
    if (s.Width == m_OldWidth && s.Height == m_Oldheight) return;
    m_OldWidth = s.Width;
    m_Oldheight = s.Height;
    // Replays the shown step so that the height and the listeners follow the new screen size; the
    // placement argument is ignored there.
    if (m_IsBannerShown) OnBannerShown("None");
}

// ---------------------------------------------------------------------------------------------
// Help manager

int BannerHelpManager::getBannerSize() const { return BannerPixels(GetEngine()); }

// In canvas units, unlike getBannerSize, which returns pixels: 150 pixels at scale 2 give 75. Zero
// while there is no banner.
float BannerHelpManager::GetBannerSize(const th::Canvas& i_Canvas) const {
    if (!m_IsHaveBanner) return 0;
    const float scale = i_Canvas.EffectiveScaleFactor();
    return static_cast<float>(getBannerSize()) / (scale > 0 ? scale : 1.f);
}

void BannerHelpManager::OnEnable() {
    Singleton<BannerHelpManager>::OnEnable();
    AdsManager::OnBannerShown.Add(this, &BannerHelpManager::OnBannerShown);
    AdsManager::OnBannerHidden.Add(this, &BannerHelpManager::OnBannerHidden);
}

void BannerHelpManager::OnDisable() {
    Singleton<BannerHelpManager>::OnDisable();
    AdsManager::OnBannerShown.Remove(this, &BannerHelpManager::OnBannerShown);
    AdsManager::OnBannerHidden.Remove(this, &BannerHelpManager::OnBannerHidden);
}

} // namespace VelmoraSDKSlim

#pragma once
// The simulated network's test ads, drawn by the UI over everything else: a banner strip, a
// full-screen interstitial whose close button shows after a few seconds, a rewarded ad with a
// countdown and its reward message, and the mediation debugger's list of ad units. They live under
// one persistent object on a canvas of the highest sorting order, made when first needed; their
// buttons tell the network what the viewer did. Main thread.
#include <string>

#include "platform/core/Ref.h"
#include "platform/sdk/ads/AdScreenState.h"

namespace th {

class Engine;
class GameObject;
class Button;
class Image;
class Text;
class RectTransform;
class SimulatedMaxNetwork;

class TestAdViews {
public:
    /// Drawn above every canvas of the game.
    static constexpr int k_SortingOrder = 32000;

    TestAdViews(Engine& i_Engine, SimulatedMaxNetwork& i_Network)
        : m_Engine(i_Engine), m_Network(i_Network) {}

    /// Shows what the state holds and hides the rest.
    void Sync(const AdScreenState& i_State);

    /// The root object, once made.
    GameObject* Root() const { return m_Root.Get(); }
    /// The full-screen ad's close button, the ad itself, the debugger's close button (for taps).
    Button* CloseButton() const { return m_CloseButton.Get(); }
    Button* AdButton() const { return m_AdButton.Get(); }
    Button* DebuggerCloseButton() const { return m_DebuggerClose.Get(); }
    /// The banner's strip, once made.
    RectTransform* BannerRect() const { return m_BannerRect.Get(); }

private:
    void Build();
    void SyncBanner(const AdScreenState& i_State);
    void SyncFullscreen(const AdScreenState& i_State);
    void SyncDebugger(const AdScreenState& i_State);

    Engine& m_Engine;
    SimulatedMaxNetwork& m_Network;
    Ref<GameObject> m_Root;
    Ref<GameObject> m_Banner;
    Ref<RectTransform> m_BannerRect;
    Ref<Image> m_BannerBackground;
    Ref<RectTransform> m_CreativeRect;
    Ref<Image> m_Creative;
    Ref<Text> m_BannerLabel;
    Ref<GameObject> m_Fullscreen;
    Ref<Text> m_AdTitle;
    Ref<Text> m_AdInfo;
    Ref<Image> m_AdPanel;
    Ref<Text> m_AdPanelLabel;
    Ref<Text> m_Countdown;
    Ref<Button> m_AdButton;
    Ref<Button> m_CloseButton;
    Ref<Text> m_CloseLabel;
    Ref<GameObject> m_Debugger;
    Ref<Text> m_DebuggerBody;
    Ref<Button> m_DebuggerClose;
};

} // namespace th

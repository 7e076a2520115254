/*
 * Draws the test ads and the debugger from the AdScreenState it is handed, and keeps no ad state
 * of its own. The first Sync with something to show calls Build, which makes the whole object tree
 * once; each Sync after that switches the banner, full-screen and debugger parts on or off and
 * fills in the visible ones. The buttons only call back into the network, so a tap changes the
 * picture when the next state arrives. Views are held through references that are checked before
 * use.
 */
#include "platform/sdk/ads/TestAdViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerSize.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace th {

namespace {

constexpr Color k_Ink{0.08f, 0.09f, 0.12f, 1};
constexpr Color k_Backdrop{0.07f, 0.08f, 0.11f, 0.97f};
constexpr Color k_Accent{0.16f, 0.47f, 0.96f, 1};
constexpr Color k_Reward{0.98f, 0.76f, 0.18f, 1};

// Creative colours, so a refreshed banner or the next interstitial visibly changes.
Color CreativeColour(int i_Creative) {
    static constexpr Color k_Palette[] = {{0.16f, 0.47f, 0.96f, 1},
                                          {0.0f, 0.62f, 0.47f, 1},
                                          {0.85f, 0.33f, 0.31f, 1},
                                          {0.55f, 0.36f, 0.86f, 1}};
    // The cast keeps a negative number inside the table. Creative 1 takes the second colour, 4 the
    // first, and 5 the second again.
    return k_Palette[static_cast<unsigned>(i_Creative) % 4];
}

// Reuses a RectTransform the object already has. Anchors are fractions of the parent and the size
// delta is added to the span between them: anchors 0 to 1 with a delta of -48, centred, leave 24
// units free on either side.
RectTransform& Place(GameObject& o_Object, Vector2 i_AnchorMin, Vector2 i_AnchorMax, Vector2 i_Pivot,
                     Vector2 i_Position, Vector2 i_SizeDelta) {
    RectTransform* r = o_Object.GetComponent<RectTransform>();
    if (!r) r = o_Object.AddComponent<RectTransform>();
    r->AnchorMin = i_AnchorMin;
    r->AnchorMax = i_AnchorMax;
    r->Pivot = i_Pivot;
    r->AnchoredPosition = i_Position;
    r->SizeDelta = i_SizeDelta;
    return *r;
}

RectTransform& Stretch(GameObject& o_Object) {
    return Place(o_Object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image& AddImage(GameObject& o_Object, Color i_Colour, bool i_TakesPointer) {
    Image* image = o_Object.AddComponent<Image>();
    image->Colour = i_Colour;
    image->RaycastTarget = i_TakesPointer;
    return *image;
}

// The text gets a child object that fills the parent, so callers place the parent. Rich text is
// off so that ids and placements appear as given, even with markup characters in them.
Text& AddLabel(Engine& io_Engine, GameObject& i_Parent, const char* i_Name, float i_Size, bool i_Bold,
               Color i_Colour, eTextAnchor i_Alignment) {
    GameObject* o = io_Engine.CreateObject(i_Name, &i_Parent);
    Stretch(*o);
    Text* t = o->AddComponent<Text>();
    t->FontSize = i_Size;
    t->Bold = i_Bold;
    t->Colour = i_Colour;
    t->Alignment = i_Alignment;
    t->SupportRichText = false;
    return *t;
}

// The image takes the pointer and gives the button its area to hit; the caller still has to place
// the object.
Button& AddButton(Engine& io_Engine, GameObject& i_Parent, const char* i_Name, Color i_Colour) {
    GameObject* o = io_Engine.CreateObject(i_Name, &i_Parent);
    AddImage(*o, i_Colour, true);
    return *o->AddComponent<Button>();
}

// Syncing runs every frame, so the label is written only when its text differs.
void SetText(const Ref<Text>& i_Label, const std::string& i_Text) {
    if (Text* t = i_Label.Get(); t && t->GetText() != i_Text) t->SetText(i_Text);
}

void SetActive(const Ref<GameObject>& i_Object, bool i_Active) {
    if (GameObject* o = i_Object.Get(); o && o->ActiveSelf() != i_Active) o->SetActive(i_Active);
}

// Rounds up, so 4.2 shows as 5. The small margin keeps rounding errors from adding a second:
// 3.00005 gives 3, not 4.
std::string Seconds(float i_Seconds) {
    return std::to_string(static_cast<int>(std::ceil(i_Seconds - 1e-4f)));
}

} // namespace

// The click handlers set up here hold a bare this, so this object has to outlive the buttons.
void TestAdViews::Build() {
    Engine& e = m_Engine;
    GameObject* root = e.CreateObject("[Ad network] test ads");
    e.MarkPersistent(root);
    Stretch(*root);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->SortingOrder = k_SortingOrder;
    m_Root = root;

    // Banner: a full-width strip in the banner's background colour, the ad at its centre.
    GameObject* banner = e.CreateObject("Banner", root);
    // Starting values only: SyncBanner sets the anchors, pivot and height anew from the banner's
    // position and the screen.
    m_BannerRect = &Place(*banner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
    m_BannerBackground = &AddImage(*banner, Color::White(), true);
    GameObject* creative = e.CreateObject("Creative", banner);
    m_CreativeRect = &Place(*creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 50});
    m_Creative = &AddImage(*creative, k_Accent, true);
    m_BannerLabel = &AddLabel(e, *creative, "Label", 13, true, Color::White(), eTextAnchor::MiddleCenter);
    m_Banner = banner;

    // Full-screen ad: a backdrop that takes every tap, the ad panel, its countdown and close button.
    GameObject* full = e.CreateObject("Fullscreen", root);
    Stretch(*full);
    AddImage(*full, k_Backdrop, true);
    GameObject* header = e.CreateObject("Header", full);
    Place(*header, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 90});
    m_AdTitle = &AddLabel(e, *header, "Title", 26, true, Color::White(), eTextAnchor::UpperLeft);
    GameObject* info = e.CreateObject("Info", full);
    Place(*info, {0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-48, 60});
    m_AdInfo = &AddLabel(e, *info, "Text", 13, false, {0.75f, 0.78f, 0.85f, 1}, eTextAnchor::UpperLeft);
    GameObject* panel = e.CreateObject("Ad", full);
    // Spans 10% to 90% of the width and 25% to 72% of the height: 320 by 376 units on a screen of
    // 400 by 800.
    Place(*panel, {0.1f, 0.25f}, {0.9f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    m_AdPanel = &AddImage(*panel, k_Accent, true);
    m_AdButton = panel->AddComponent<Button>();
    m_AdButton->OnClick.AddLambda([this] { m_Network.ClickFullscreenAd(); });
    m_AdPanelLabel = &AddLabel(e, *panel, "Label", 30, true, Color::White(), eTextAnchor::MiddleCenter);
    GameObject* countdown = e.CreateObject("Countdown", full);
    Place(*countdown, {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-48, 90});
    m_Countdown = &AddLabel(e, *countdown, "Text", 22, true, Color::White(), eTextAnchor::MiddleCenter);
    Button& close = AddButton(e, *full, "Close", {1, 1, 1, 0.92f});
    Place(close.GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {110, 44});
    close.OnClick.AddLambda([this] { m_Network.CloseFullscreenAd(); });
    m_CloseButton = &close;
    m_CloseLabel = &AddLabel(e, close.GetGameObject(), "Label", 16, true, k_Ink, eTextAnchor::MiddleCenter);
    m_Fullscreen = full;

    // Mediation debugger: the units, their ids and states, over everything.
    GameObject* debugger = e.CreateObject("MediationDebugger", root);
    Stretch(*debugger);
    AddImage(*debugger, {0.96f, 0.96f, 0.97f, 1}, true);
    GameObject* title = e.CreateObject("Title", debugger);
    Place(*title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 40});
    AddLabel(e, *title, "Text", 22, true, k_Ink, eTextAnchor::UpperLeft).SetText("Mediation Debugger");
    GameObject* body = e.CreateObject("Body", debugger);
    // Half of the 140 units taken off the height falls at the top, and the shift by -20 adds to
    // it: 70 + 20 = 90 units, which clears the title that ends at 60.
    Place(*body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -20}, {-40, -140});
    m_DebuggerBody = &AddLabel(e, *body, "Text", 14, false, k_Ink, eTextAnchor::UpperLeft);
    Button& done = AddButton(e, *debugger, "Close", k_Accent);
    Place(done.GetGameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {200, 48});
    AddLabel(e, done.GetGameObject(), "Label", 16, true, Color::White(), eTextAnchor::MiddleCenter)
        .SetText("Close");
    done.OnClick.AddLambda([this] { m_Network.CloseMediationDebugger(); });
    m_DebuggerClose = &done;
    m_Debugger = debugger;
}

void TestAdViews::Sync(const AdScreenState& i_State) {
    const bool wanted = !i_State.Banners.empty() || i_State.HasFullscreen || i_State.Debugger;
    if (!m_Root) {
        // Applies only until the views are built. After that an empty state must pass through, as
        // it is what switches them off.
        if (!wanted) return;
        Build();
    }
    if (Canvas* canvas = m_Root->GetComponent<Canvas>()) {
        // Laid out in density-independent pixels, as the network's own views are.
        const Screen* screen = m_Engine.FindSystem<Screen>();
        const float dpi = screen ? screen->Dpi : Screen{}.Dpi;
        // At 160 dpi one unit is one pixel; 320 dpi gives a scale of 2, and anything below 80 dpi
        // is held at 0.5. This comes before SyncBanner, which reads the canvas's scale.
        canvas->ScaleFactor = std::max(0.5f, dpi / 160.f);
    }
    SyncBanner(i_State);
    SyncFullscreen(i_State);
    SyncDebugger(i_State);
}

void TestAdViews::SyncBanner(const AdScreenState& i_State) {
    const bool shown = !i_State.Banners.empty();
    SetActive(m_Banner, shown);
    if (!shown) return;
    // One strip is drawn, however many banners are shown at once.
    const AdScreenState::Banner& b = i_State.Banners.front();
    const Screen* screen = m_Engine.FindSystem<Screen>();
    const Screen defaults;
    const int screenHeight = screen ? screen->Height : defaults.Height;
    const float dpi = screen ? screen->Dpi : defaults.Dpi;
    const int units = BannerSize::HeightUnits(screenHeight, dpi);
    // Exactly the strip the game makes room for (AdsBannerBgPanel), whatever scale the views take.
    const Canvas* canvas = m_Root->GetComponent<Canvas>();
    const float scale = canvas ? canvas->EffectiveScaleFactor() : 1.f;
    // Dividing pixels by the canvas scale gives canvas units: a strip of 100 pixels at scale 2 is
    // 50 units high.
    const float height = static_cast<float>(BannerSize::HeightPixels(screenHeight, dpi)) / scale;
    if (RectTransform* r = m_BannerRect.Get()) {
        // Any position other than TopCenter goes to the bottom. Anchors and pivot move together,
        // so the strip lies against its edge and grows inwards.
        const bool top = b.Position == eMaxBannerPosition::TopCenter;
        r->AnchorMin = {0, top ? 1.f : 0.f};
        r->AnchorMax = {1, top ? 1.f : 0.f};
        r->Pivot = {0.5f, top ? 1.f : 0.f};
        r->SizeDelta = {0, height};
    }
    // A 320 (or, on a tall screen, 728) dp ad, inset on its background where the screen is narrower.
    const float across = canvas ? canvas->Size().x : 320.f;
    const float nominal = units >= 90 ? 728.f : 320.f;
    // Keeps at least 8 units free on each side and 4 above and below: 360 units across leave the
    // full 320, 320 across give 304, and a 50-unit strip holds an ad 42 high. The floor stops a
    // very low strip from giving a negative height.
    if (RectTransform* r = m_CreativeRect.Get())
        r->SizeDelta = {std::min(nominal, across - 16.f), std::max(height - 8.f, 0.f)};
    if (Image* bg = m_BannerBackground.Get()) bg->Colour = b.Background;
    if (Image* c = m_Creative.Get()) c->Colour = CreativeColour(b.Creative);
    SetText(m_BannerLabel, "Test Ad  ·  " + (b.Placement.empty() ? std::string("banner") : b.Placement));
}

void TestAdViews::SyncFullscreen(const AdScreenState& i_State) {
    SetActive(m_Fullscreen, i_State.HasFullscreen);
    if (!i_State.HasFullscreen) return;
    const AdScreenState::Fullscreen& ad = i_State.Ad;
    const bool rewarded = ad.Format == eAdFormat::Rewarded;
    SetText(m_AdTitle, rewarded ? "Test Ad  ·  Rewarded video" : "Test Ad  ·  Interstitial");
    SetText(m_AdInfo, "placement " + ad.Placement + "\nad unit " + ad.AdUnitId);
    if (Image* panel = m_AdPanel.Get()) panel->Colour = CreativeColour(ad.Creative);
    SetText(m_AdPanelLabel, "MAX test creative #" + std::to_string(ad.Creative));
    if (Text* countdown = m_Countdown.Get())
        countdown->Colour = rewarded && ad.Rewarded ? k_Reward : Color::White();
    // The amount is fixed text that matches the defaults of MaxReward, so a change there has to be
    // made here too.
    if (rewarded)
        SetText(m_Countdown,
                ad.Rewarded ? "Reward earned: 1 coins" : "Reward in " + Seconds(ad.RewardIn) + " s");
    else
        SetText(m_Countdown, ad.CanClose ? "" : "Close in " + Seconds(ad.CloseIn) + " s");
    if (Button* close = m_CloseButton.Get()) {
        // A rewarded ad has the button from the start, so its label tells whether closing gives up
        // the reward (Skip) or not (Close).
        const bool show = ad.CanClose;
        SetActive(Ref<GameObject>(&close->GetGameObject()), show);
        SetText(m_CloseLabel, rewarded && !ad.Rewarded ? "Skip" : "Close  \xC3\x97");
    }
}

void TestAdViews::SyncDebugger(const AdScreenState& i_State) {
    SetActive(m_Debugger, i_State.Debugger);
    if (!i_State.Debugger) return;
    std::string text = "SDK        " + std::string(i_State.Started ? "started" : "not started") +
                       "\nSDK key    " + i_State.SdkKeyShown + "\nNetwork    simulated MAX (" +
                       i_State.Settings + ")\n\nAd units\n";
    if (i_State.Units.empty()) text += "  (none yet)\n";
    for (const AdUnitStatus& u : i_State.Units) {
        // snprintf writes at most 255 characters and the terminator, so a very long ad unit id is
        // cut short.
        char line[256];
        // The temporary string made for the error code lives until the end of this statement, so
        // its c_str stays valid during the call. A code of 0 adds nothing to the line.
        std::snprintf(line, sizeof line, "  %-12s %s\n      %s  loads %d  shows %d%s\n",
                      AdUnitStatus::FormatName(u.Format), u.AdUnitId.c_str(),
                      AdUnitStatus::StateName(u.State), u.Loads, u.Shows,
                      u.LastErrorCode ? ("  last error " + std::to_string(u.LastErrorCode)).c_str() : "");
        text += line;
    }
    SetText(m_DebuggerBody, text);
}

} // namespace th

/*
 * Runs the rating prompt from the decision to open it through to the player's answer.
 * TryShowRateUsOnSpecificLevel checks the settings, the remote switch and two stored entries, then
 * switches the canvas object on; the button handlers record the answer and switch it off. The
 * stars keep no separate score: the sprite on each image is the state, so lighting, counting and
 * the five-star test all compare against the selected schema. Listeners and the rays tween are set
 * up in OnEnable and must be undone in OnDisable.
 */
#include "kit/engagement/RateUsPopUp.h"

#include <algorithm>

#include "kit/config/GameSettings.h"
#include "kit/core/IKitAnalytics.h"
#include "kit/gameflow/TweenIDsBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/core/GameObject.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/tween/TweenSystem.h"

namespace VelmoraSDKSlim {

namespace {
// Falls back to a default-constructed section when no GameSettings exists. That fallback is static
// because RateUsLevels hands out a reference into the result.
const RateUsEditor& Settings() {
    static const RateUsEditor s_Defaults;
    const GameSettings* s = GameSettings::Instance();
    return s ? s->RateUs : s_Defaults;
}
// Level 5 gives "_5_"; once levels 5 and 15 have prompted, the stored text reads "_5__15_".
std::string BlackListEntry(int i_LevelId) { return "_" + std::to_string(i_LevelId) + "_"; }
} // namespace

const std::vector<int>& RateUsPopUp::RateUsLevels() const { return Settings().RateUsLevels; }
ePopupMode RateUsPopUp::RateUsPopupMode() const { return Settings().RateUsPopupMode; }

bool RateUsPopUp::IsRateUsEnabled() const {
    return RootRemoteSettings().FirebaseRemoteConfig.IsRateUsEnabled.Value();
}
void RateUsPopUp::SetIsRateUsEnabled(bool i_Value) {
    RootRemoteSettings().FirebaseRemoteConfig.IsRateUsEnabled.SetToDefaultValue(i_Value, true);
}

std::string RateUsPopUp::RateUsLevelsBlackList() const {
    return PreferenceStore::Of(GetEngine()).GetString(k_BlackListKey, "");
}
void RateUsPopUp::SetRateUsLevelsBlackList(const std::string& i_Value) {
    PreferenceStore::Of(GetEngine()).SetString(k_BlackListKey, i_Value);
}
bool RateUsPopUp::IsAllowedToShow() const {
    return PreferenceStore::Of(GetEngine()).GetInt(k_IsAllowedToShowKey, 1) == 1;
}
void RateUsPopUp::SetIsAllowedToShow(bool i_Value) {
    PreferenceStore::Of(GetEngine()).SetInt(k_IsAllowedToShowKey, i_Value ? 1 : 0);
}

bool RateUsPopUp::IsBlackListed(int i_LevelId) const {
    // The underscores keep level 5 from matching inside 15 or 25.
    return RateUsLevelsBlackList().find(BlackListEntry(i_LevelId)) != std::string::npos;
}

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
    // Cleared first, so IsShownRateUs answers for the latest attempt and not for an earlier
    // success.
    m_IsShownRateUs = false;
    const std::vector<int>& levels = RateUsLevels();
    if (IsRateUsEnabled() && RateUsPopupMode() == i_PopupMode &&
        std::find(levels.begin(), levels.end(), i_LevelId) != levels.end() && !IsBlackListed(i_LevelId) &&
        IsAllowedToShow()) {
        // Stored before the popup opens, so the level counts as used even if the game is closed
        // while the prompt is still unanswered.
        SetRateUsLevelsBlackList(RateUsLevelsBlackList() + BlackListEntry(i_LevelId));
        ShowRateUs();
        m_IsShownRateUs = true;
    }
    return m_IsShownRateUs;
}

// Makes none of the checks in TryShowRateUsOnSpecificLevel and stores nothing, so a direct call
// opens the popup regardless of level or earlier answers.
void RateUsPopUp::ShowRateUs() {
    if (th::Canvas* c = CanvasRoot.Get()) c->GetGameObject().SetActive(true);
}

void RateUsPopUp::CloseRateUs() {
    if (th::Canvas* c = CanvasRoot.Get()) c->GetGameObject().SetActive(false);
}

// Every sprite read or comparison goes through here, which ensures the pictures exist first.
// Repeated calls are cheap, as DrawPictures returns at once when StarOn is set.
const RateUsPopupSchema* RateUsPopUp::Schema() const {
    RateUsPopupSchema* schema = SelectedSchema.Get();
    if (schema) schema->DrawPictures();
    return schema;
}

void RateUsPopUp::SetStar(std::size_t i_Index, bool i_Lit) {
    const RateUsPopupSchema* schema = Schema();
    if (i_Index >= Stars.size() || !schema) return;
    if (th::Image* star = Stars[i_Index].Get()) star->Sprite = i_Lit ? schema->StarOn : schema->StarOff;
}

void RateUsPopUp::StarButtonOnClick(th::Button* i_Button) {
    if (th::Button* yes = ButtonYes.Get()) yes->SetInteractable(true);
    if (!i_Button) return;
    // The sibling index is the rating minus one: tapping the third button gives k = 2, which
    // lights stars 0, 1 and 2 and darkens 3 and 4. Other objects placed among the star buttons
    // would shift this.
    const int k = i_Button->GetGameObject().SiblingIndex();
    for (std::size_t i = 0; i < Stars.size(); ++i) SetStar(i, static_cast<int>(i) <= k);
}

int RateUsPopUp::NumberOfStars() const {
    const RateUsPopupSchema* schema = Schema();
    if (!schema) return 0;
    // Compares picture pointers, not pixels, so a star counts only while it shows this very
    // schema's StarOn. Empty references are skipped.
    return static_cast<int>(std::count_if(Stars.begin(), Stars.end(), [&](const th::Ref<th::Image>& s) {
        return s.Get() && s->Sprite == schema->StarOn;
    }));
}

// Looks for a dark star instead of counting to five, so the result follows however many images
// Stars holds.
bool RateUsPopUp::IsFiveStars() const {
    const RateUsPopupSchema* schema = Schema();
    return std::none_of(Stars.begin(), Stars.end(), [&](const th::Ref<th::Image>& s) {
        return s.Get() && schema && s->Sprite == schema->StarOff;
    });
}

// A lower rating is logged and closes the popup just as a full one does; the star count decides
// only whether the store page opens.
void RateUsPopUp::ButtonYesOnClick() {
    SetIsAllowedToShow(false);
    RootAnalytics().LogRateUsEvent("Yes", NumberOfStars());
    if (IsFiveStars()) {
        if (const GameSettings* s = GameSettings::Instance()) s->General.OpenAppStoreURL();
    }
    CloseRateUs();
}

void RateUsPopUp::ButtonNoOnClick() {
    SetIsAllowedToShow(false);
    RootAnalytics().LogRateUsEvent("No");
    CloseRateUs();
}

// Leaves IsAllowedToShow untouched. The current level stays black-listed, so the next prompt has
// to come from a different listed level.
void RateUsPopUp::ButtonLaterOnClick() {
    RootAnalytics().LogRateUsEvent("Later");
    CloseRateUs();
}

void RateUsPopUp::Awake() {
    th::Component::Awake();
    const RateUsPopupSchema* schema = Schema();
    if (!schema) return;
    if (th::Image* i = PanelBg.Get()) i->Sprite = schema->PanelBg;
    if (th::Image* i = TitleBg.Get()) i->Sprite = schema->TitleBg;
    if (th::Text* t = TitleText.Get()) t->Colour = schema->TitleTextColor;
    if (th::Image* i = YesButtonBg.Get()) i->Sprite = schema->YesButtonBg;
    if (th::Text* t = YesButtonTextColor.Get()) t->Colour = schema->YesButtonTextColor;
    if (th::Image* i = Rays.Get()) i->Sprite = schema->Rays;
    // The starting stars are painted here and not in OnEnable, so switching the object off and on
    // does not by itself repaint them.
    for (std::size_t i = 0; i < Stars.size(); ++i) SetStar(i, StarsOnByDefault);
}

void RateUsPopUp::OnEnable() {
    th::Component::OnEnable();
    if (th::Button* b = ButtonLater.Get()) b->OnClick.Add(this, &RateUsPopUp::ButtonLaterOnClick);
    if (th::Button* b = ButtonNo.Get()) b->OnClick.Add(this, &RateUsPopUp::ButtonNoOnClick);
    if (th::Button* b = ButtonYes.Get()) {
        b->OnClick.Add(this, &RateUsPopUp::ButtonYesOnClick);
        // With dark stars at the start, Yes waits for a tap in StarButtonOnClick, which keeps an
        // untouched rating from being sent.
        if (!StarsOnByDefault) b->SetInteractable(false);
    }
    for (const th::Ref<th::Button>& star : StarsButtons)
        if (th::Button* b = star.Get()) {
            // The lambda keeps a Ref and looks the button up at click time, so it holds no raw
            // pointer to a button that may be gone; StarButtonOnClick accepts null.
            th::Ref<th::Button> target(b);
            b->OnClick.AddLambda([this, target] { StarButtonOnClick(target.Get()); });
        }
    StartRays();
}

void RateUsPopUp::OnDisable() {
    if (th::Button* b = ButtonLater.Get()) b->OnClick.Remove(this, &RateUsPopUp::ButtonLaterOnClick);
    if (th::Button* b = ButtonNo.Get()) b->OnClick.Remove(this, &RateUsPopUp::ButtonNoOnClick);
    if (th::Button* b = ButtonYes.Get()) b->OnClick.Remove(this, &RateUsPopUp::ButtonYesOnClick);
    // The star listeners are lambdas, which cannot be named for removal as the member handlers
    // above are, so the whole list is cleared. That also drops listeners added elsewhere. Left in
    // place, they would pile up with each enabling.
    for (const th::Ref<th::Button>& star : StarsButtons)
        if (th::Button* b = star.Get()) b->OnClick.Clear();
    StopRays();
    th::Component::OnDisable();
}

// The rays swell and shrink while the popup is open; their id keeps them through a level reset.
void RateUsPopUp::StartRays() {
    th::Image* rays = Rays.Get();
    auto* rect = rays ? rays->GetGameObject().GetComponent<th::RectTransform>() : nullptr;
    if (!rect) return;
    th::Ref<th::RectTransform> target(rect);
    // The size at the start is the lower end of the pulse, and the getter's answer if the
    // rectangle disappears. A width of 500 swells to 560 in k_RaysPulseSeconds, then shrinks back
    // over the same time, without end.
    const th::Vector2 size = rect->SizeDelta;
    GetEngine()
        .GetOrAddSystem<th::TweenSystem>()
        .To([target, size] { return target.Get() ? target->SizeDelta : size; },
            [target](const th::Vector2& v) {
                if (th::RectTransform* r = target.Get()) r->SizeDelta = v;
            },
            size * 1.12f, k_RaysPulseSeconds)
        .SetLoops(-1, th::eLoopType::Yoyo)
        .SetId(GameManagerV1::TweenIDsBase::RateUsRays);
}

void RateUsPopUp::StopRays() {
    // FindSystem, unlike the GetOrAddSystem used for starting, does not create a tween system
    // merely to stop something. The endless loop has no other end here than this kill by id.
    if (auto* tweens = GetEngine().FindSystem<th::TweenSystem>())
        tweens->KillById(GameManagerV1::TweenIDsBase::RateUsRays, true);
}

void RateUsPopUp::Reflect(th::Reflector<RateUsPopUp>& r) {
    r.Field("ButtonLater", &RateUsPopUp::ButtonLater)
        .Field("ButtonNo", &RateUsPopUp::ButtonNo)
        .Field("ButtonYes", &RateUsPopUp::ButtonYes)
        .Field("CanvasRoot", &RateUsPopUp::CanvasRoot)
        .Field("Schemas", &RateUsPopUp::Schemas)
        .Field("SelectedSchema", &RateUsPopUp::SelectedSchema)
        .Field("StarsOnByDefault", &RateUsPopUp::StarsOnByDefault)
        .Field("PanelBg", &RateUsPopUp::PanelBg)
        .Field("TitleBg", &RateUsPopUp::TitleBg)
        .Field("TitleText", &RateUsPopUp::TitleText)
        .Field("Stars", &RateUsPopUp::Stars)
        .Field("StarsButtons", &RateUsPopUp::StarsButtons)
        .Field("YesButtonBg", &RateUsPopUp::YesButtonBg)
        .Field("YesButtonTextColor", &RateUsPopUp::YesButtonTextColor)
        .Field("Rays", &RateUsPopUp::Rays)
        .Field("Message", &RateUsPopUp::Message);
}

} // namespace VelmoraSDKSlim

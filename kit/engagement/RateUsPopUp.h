#pragma once
// The rate-us popup: one to five stars and Yes, Later and No. It opens at chosen levels, each at
// most once per install; Yes and No stop it for good, Later lets it come back at the next chosen
// level, and a five-star Yes opens the game's store page.
#include <string>
#include <vector>

#include "kit/config/ePopupMode.h"
#include "kit/engagement/RateUsPopupSchema.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace VelmoraSDKSlim {

/// Held by the managers root's InteractionManager. Its settings are the rate-us section of the game
/// settings; its two stored entries live in the preference store. Main thread only.
class RateUsPopUp : public th::Component {
public:
    static constexpr const char* k_BlackListKey = "RateUsLevelsBlackList";
    static constexpr const char* k_IsAllowedToShowKey = "IsAllowedToShow";
    /// Seconds of one swell of the rays.
    static constexpr float k_RaysPulseSeconds = 1.2f;

    th::Ref<th::Button> ButtonLater;
    th::Ref<th::Button> ButtonNo;
    th::Ref<th::Button> ButtonYes;
    /// Showing and closing switch this canvas's object on and off.
    th::Ref<th::Canvas> CanvasRoot;
    std::vector<th::Ref<RateUsPopupSchema>> Schemas;
    th::Ref<RateUsPopupSchema> SelectedSchema;
    bool StarsOnByDefault = true;
    th::Ref<th::Image> PanelBg;
    th::Ref<th::Image> TitleBg;
    th::Ref<th::Text> TitleText;
    /// First star first.
    std::vector<th::Ref<th::Image>> Stars;
    /// A star button's index among its siblings is its star's index.
    std::vector<th::Ref<th::Button>> StarsButtons;
    th::Ref<th::Image> YesButtonBg;
    th::Ref<th::Text> YesButtonTextColor;
    /// Pulsed behind the panel while the popup is open (tween id TweenIDsBase::RateUsRays).
    th::Ref<th::Image> Rays;
    /// For editing tools: the text shown for an empty reference.
    std::string Message = "This field is missing a reference.";

    /// Opens the prompt when it is enabled remotely, the trigger matches, the level is listed and not
    /// yet prompted, and the prompt is still allowed; the level is black-listed first. True when it opened.
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode);
    void ShowRateUs();
    void CloseRateUs();
    void ButtonYesOnClick();
    void ButtonNoOnClick();
    void ButtonLaterOnClick();
    /// Lights the stars up to the tapped one and darkens the rest; Yes becomes interactive.
    void StarButtonOnClick(th::Button* i_Button);
    int NumberOfStars() const;
    /// No star is dark.
    bool IsFiveStars() const;

    const std::vector<int>& RateUsLevels() const;
    ePopupMode RateUsPopupMode() const;
    /// The remote value IsRateUsEnabled; setting it replaces that value's default and stores it.
    bool IsRateUsEnabled() const;
    void SetIsRateUsEnabled(bool i_Value);
    std::string RateUsLevelsBlackList() const;
    void SetRateUsLevelsBlackList(const std::string& i_Value);
    /// True only when the stored entry is exactly 1 (absent: 1).
    bool IsAllowedToShow() const;
    void SetIsAllowedToShow(bool i_Value);
    bool IsShownRateUs() const { return m_IsShownRateUs; }

    /// Gives the elements the selected schema's pictures (data files cannot carry them), the stars
    /// lit or dark as StarsOnByDefault says.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(th::Reflector<RateUsPopUp>& r);

private:
    /// The selected schema with its pictures drawn, or none.
    const RateUsPopupSchema* Schema() const;
    bool IsBlackListed(int i_LevelId) const;
    void SetStar(std::size_t i_Index, bool i_Lit);
    void StartRays();
    void StopRays();

    bool m_IsShownRateUs = false;
};

} // namespace VelmoraSDKSlim

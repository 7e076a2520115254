#pragma once
// The game's heads-up display: the start, in-play, failed and completed canvases and a top canvas
// that screen changes leave alone; the level title; the context action button whose label the
// player controller writes; the body and blood progress bars. It decides when the level counts as
// clean (GameManager::IsCleaningComplete) and forwards the touch area's pointer events to the
// touch input. Reached as UIManager::Instance(). Main thread only.
#include <string>

#include "game/flow/IGameHud.h"
#include "kit/core/Singleton.h"
#include "platform/assets/Reflection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/paint/ColorCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Screen_Welcome;

class UIManager : public VelmoraSDKSlim::Singleton<UIManager>, public IGameHud {
public:
    th::Ref<th::GameObject> InGameCanvas;
    th::Ref<th::GameObject> StartScreenCanvas;
    th::Ref<th::GameObject> LevelFailedCanvas;
    th::Ref<th::GameObject> LevelCompletedCanvas;
    th::Ref<th::GameObject> TopUICanvas;
    th::Ref<th::Text> LevelText;
    /// Shown, hidden and labelled by the player controller.
    th::Ref<th::GameObject> ActionButton;
    th::Ref<th::Text> ActionButtonText;
    /// Fill 0 to 1: share of bodies disposed of; the text reads "disposed/total".
    th::Ref<th::Image> DeadBodiesProgressBar;
    th::Ref<th::Text> DeadBodiesProgressText;
    /// Fill 0 to 1: share of blood washed away; the text reads the whole percent and "%".
    th::Ref<th::Image> BloodProgressBar;
    th::Ref<th::Text> BloodProgressText;
    /// The blood colour's counter on the paintable floor. The floor comes with each level, so when
    /// this is not set (or its level is gone) the refresh uses the first counter in the current
    /// level instance.
    th::Ref<th::ColorCounter> ColorCounter;

    /// The taps, wired when the HUD is enabled: start, continue (next level), restart, and the
    /// action button (relayed to the touch input).
    th::Ref<th::Button> TapToStartButton;
    th::Ref<th::Button> TapToContinueButton;
    th::Ref<th::Button> TapToRestartButton;
    th::Ref<th::Button> ActionButtonButton;

    static void Reflect(th::Reflector<UIManager>& r);

    /// Wires the taps and starts the progress refresh: 1 s from now, then every 0.25 s.
    void OnEnable() override;
    void OnDisable() override;

    // Screens. The start, failed and completed screens end the hold and hide the joystick.
    /// At the end of every level load: the start screen, the title and the new level's counts.
    void StartScreenUI() override;
    void InGameScreenUI();
    void LevelFailedUI();
    void LevelCompletedUI();
    void DisableAllCanvases();
    void SetLevelText();

    // Taps.
    void TapToStart();
    void TapToContinue();
    void LevelComplete();
    void TapToRestart();

    /// Progress bars, texts and the clean flag; also run at every disposal.
    void UpdateDeadBodies() override;

    // The touch area's pointer events, forwarded to InputManager.
    void PointerDown();
    void PointerUp();
    void BeginDrag();
    void EndDrag();
    void Drag();

    /// The blood share washed, in whole percent, as last computed (a fraction mid-refresh).
    float BloodPurcentage() const { return m_BloodPurcentage; }
    /// The counter the refresh reads: ColorCounter, else the current level's first one.
    th::ColorCounter* Counter() const;

    /// Whole percent of a share: ×100, rounded half to even, clamped into [0, 100]; not a number → 0.
    static float WholePercent(float i_Share);

    static constexpr const char* k_RefreshName = "UpdateDeadBodies";
    static constexpr float k_FirstRefresh = 1.f;
    static constexpr float k_RefreshInterval = 0.25f;
    static constexpr float k_FillTime = 0.2f;

private:
    void OnActionButtonClicked();
    // The start canvas may be the welcome screen, whose own tap starts the level: it is opened as
    // a menu screen, TapToStartButton is then its button (this HUD does not listen to it), and the
    // in-play canvas follows the level's start.
    Screen_Welcome* Welcome() const;
    void ShowStartScreen();
    void ShowInGameCanvas();
    static void Show(const th::Ref<th::GameObject>& i_Canvas, bool i_Show);
    static void SetText(const th::Ref<th::Text>& i_Label, std::string i_Text);
    static void TweenFill(const th::Ref<th::Image>& i_Bar, float i_Target);

    float m_BloodPurcentage = 0;
};

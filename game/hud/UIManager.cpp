#include "game/hud/UIManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/screens/Screen_Welcome.h"
#include "game/sound/GameSounds.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/tween/Tweens.h"

void UIManager::Reflect(th::Reflector<UIManager>& r) {
    r.Base<VelmoraSDKSlim::Singleton<UIManager>>()
        .Field("InGameCanvas", &UIManager::InGameCanvas)
        .Field("StartScreenCanvas", &UIManager::StartScreenCanvas)
        .Field("LevelFailedCanvas", &UIManager::LevelFailedCanvas)
        .Field("LevelCompletedCanvas", &UIManager::LevelCompletedCanvas)
        .Field("TopUICanvas", &UIManager::TopUICanvas)
        .Field("LevelText", &UIManager::LevelText)
        .Field("ActionButton", &UIManager::ActionButton)
        .Field("ActionButtonText", &UIManager::ActionButtonText)
        .Field("DeadBodiesProgressBar", &UIManager::DeadBodiesProgressBar)
        .Field("DeadBodiesProgressText", &UIManager::DeadBodiesProgressText)
        .Field("BloodProgressBar", &UIManager::BloodProgressBar)
        .Field("BloodProgressText", &UIManager::BloodProgressText)
        .Field("ColorCounter", &UIManager::ColorCounter)
        .Field("TapToStartButton", &UIManager::TapToStartButton)
        .Field("TapToContinueButton", &UIManager::TapToContinueButton)
        .Field("TapToRestartButton", &UIManager::TapToRestartButton)
        .Field("ActionButtonButton", &UIManager::ActionButtonButton)
        .Field("m_BloodPurcentage", &UIManager::m_BloodPurcentage);
}

void UIManager::OnEnable() {
    Singleton<UIManager>::OnEnable();
    if (th::Button* b = TapToStartButton.Get(); b && !Welcome()) b->OnClick.Add(this, &UIManager::TapToStart);
    if (th::Button* b = TapToContinueButton.Get()) b->OnClick.Add(this, &UIManager::TapToContinue);
    if (th::Button* b = TapToRestartButton.Get()) b->OnClick.Add(this, &UIManager::TapToRestart);
    if (th::Button* b = ActionButtonButton.Get()) b->OnClick.Add(this, &UIManager::OnActionButtonClicked);
    // Covers a level started from elsewhere, such as the welcome screen, where InGameScreenUI does
    // not run.
    GameManager::OnLevelStarted.Add(this, &UIManager::ShowInGameCanvas);
    // The callback holds this object, so OnDisable must cancel the repeat, which it finds by name.
    InvokeRepeating([this] { UpdateDeadBodies(); }, k_FirstRefresh, k_RefreshInterval, k_RefreshName);
}

void UIManager::OnDisable() {
    Singleton<UIManager>::OnDisable();
    // Repeats the Welcome() test of OnEnable: the start canvas must give the same answer both
    // times, or the start tap's listener would stay attached.
    if (th::Button* b = TapToStartButton.Get(); b && !Welcome())
        b->OnClick.Remove(this, &UIManager::TapToStart);
    if (th::Button* b = TapToContinueButton.Get()) b->OnClick.Remove(this, &UIManager::TapToContinue);
    if (th::Button* b = TapToRestartButton.Get()) b->OnClick.Remove(this, &UIManager::TapToRestart);
    if (th::Button* b = ActionButtonButton.Get()) b->OnClick.Remove(this, &UIManager::OnActionButtonClicked);
    GameManager::OnLevelStarted.Remove(this, &UIManager::ShowInGameCanvas);
    CancelInvoke(k_RefreshName);
}

// ----- screens ----------------------------------------------------------------------------------

void UIManager::Show(const th::Ref<th::GameObject>& i_Canvas, bool i_Show) {
    // An unset canvas is skipped, so a HUD may go without some of them.
    if (th::GameObject* c = i_Canvas.Get()) c->SetActive(i_Show);
}

void UIManager::SetText(const th::Ref<th::Text>& i_Label, std::string i_Text) {
    if (th::Text* t = i_Label.Get()) t->SetText(std::move(i_Text));
}

void UIManager::DisableAllCanvases() {
    Show(InGameCanvas, false);
    Show(StartScreenCanvas, false);
    Show(LevelFailedCanvas, false);
    Show(LevelCompletedCanvas, false);
}

void UIManager::StartScreenUI() {
    DisableAllCanvases();
    InputManager::Instance()->ClearPointer();
    ShowStartScreen();
    SetLevelText();
    UpdateDeadBodies(); // the new level's counts from its first frame, not the last level's
}

Screen_Welcome* UIManager::Welcome() const {
    th::GameObject* start = StartScreenCanvas.Get();
    // Null means either no start canvas or a plain one without the welcome component; callers
    // treat both alike.
    return start ? start->GetComponent<Screen_Welcome>() : nullptr;
}

void UIManager::ShowStartScreen() {
    if (Screen_Welcome* welcome = Welcome())
        welcome->Open(); // through the menu manager, which records it as opened
    else
        Show(StartScreenCanvas, true);
}

void UIManager::ShowInGameCanvas() {
    DisableAllCanvases();
    Show(InGameCanvas, true);
}

void UIManager::SetLevelText() {
    // Shows storage's level number, not the template index: with three templates, level 4 reuses
    // the first one but still reads "Level 4".
    SetText(LevelText, "Level " + std::to_string(VelmoraSDKSlim::RootStorage().CurrentLevel()));
}

void UIManager::InGameScreenUI() {
    GameManager::Instance()->LevelStarted();
    // If the level-start event has already shown this canvas, repeating the switch ends in the
    // same state.
    ShowInGameCanvas();
}

void UIManager::LevelFailedUI() {
    DisableAllCanvases();
    Show(LevelFailedCanvas, true);
    InputManager::Instance()->ClearPointer();
}

void UIManager::LevelCompletedUI() {
    DisableAllCanvases();
    Show(LevelCompletedCanvas, true);
    InputManager::Instance()->ClearPointer();
    GameSounds::Play(eGameSound::LevelCompleted);
}

// ----- taps -------------------------------------------------------------------------------------

void UIManager::TapToStart() { InGameScreenUI(); }
void UIManager::TapToContinue() { LevelComplete(); }
void UIManager::LevelComplete() { GameManager::Instance()->LevelCompleted(); }
void UIManager::TapToRestart() { GameManager::Instance()->GameOver(true); }
void UIManager::OnActionButtonClicked() { InputManager::Instance()->ActionButtonPressed(); }

void UIManager::PointerDown() { InputManager::Instance()->PointerDown(); }
void UIManager::PointerUp() { InputManager::Instance()->PointerUp(); }
void UIManager::BeginDrag() { InputManager::Instance()->BeginDrag(); }
void UIManager::EndDrag() { InputManager::Instance()->EndDrag(); }
void UIManager::Drag() { InputManager::Instance()->Drag(); }

// ----- progress ---------------------------------------------------------------------------------

th::ColorCounter* UIManager::Counter() const {
    if (th::ColorCounter* set = ColorCounter.Get()) return set;
    // Checked first so that a HUD without a game manager gets no counter instead of calling
    // Instance(). The level is searched afresh on each call, which picks up a newly loaded floor
    // without rewiring.
    if (GameManager::IsInstanceNull()) return nullptr;
    th::GameObject* level = GameManager::Instance()->CurrentLevelInstance.Get();
    return level ? level->GetComponentInChildren<th::ColorCounter>() : nullptr;
}

float UIManager::WholePercent(float i_Share) {
    // Must come first: clamp would let a NaN through, and the caller converts the result to int.
    // Worked values: 0.125 gives 12.5 and rounds to 12, 0.375 gives 37.5 and rounds to 38, and
    // -0.2 is clamped to 0.
    if (std::isnan(i_Share)) return 0;
    // nearbyint rounds in the current mode; the default mode sends an exact half to the even side.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(i_Share * 100.f);
    // The rounding mode belongs to the whole thread, so the caller's mode is put back.
    std::fesetround(saved);
    return std::clamp(rounded, 0.f, 100.f);
}

void UIManager::TweenFill(const th::Ref<th::Image>& i_Bar, float i_Target) {
    th::Image* bar = i_Bar.Get();
    if (!bar) return;
    // A share that is not a number (nothing counted yet) empties the bar.
    if (std::isnan(i_Target)) i_Target = 0;
    // The tween outlives this call, so its callbacks hold a Ref and test it; once the image is
    // gone they read 0 and write nothing.
    th::Ref<th::Image> ref(bar);
    // Starts from the present fill, so a new target continues from where the bar stands. The 0.2 s
    // fill is shorter than the 0.25 s refresh interval.
    th::Tweens::FillTo([ref] { return ref ? ref->FillAmount : 0.f; },
                       [ref](const float& i_V) {
                           if (ref) ref->FillAmount = i_V;
                       },
                       i_Target, k_FillTime)
        .SetTarget(bar);
}

void UIManager::UpdateDeadBodies() {
    GameManager& game = *GameManager::Instance();
    const int disposed = game.DeadBodiesDisposed;
    const int bodies = game.DeadBodies;

    // The casts keep the fraction: 3 of 4 bodies gives 0.75, not 0. With no bodies, 0/0 is NaN,
    // which TweenFill shows as an empty bar.
    TweenFill(DeadBodiesProgressBar, static_cast<float>(disposed) / static_cast<float>(bodies));
    SetText(DeadBodiesProgressText, std::to_string(disposed) + "/" + std::to_string(bodies));

    const GameConfig* config = GameConfig::Instance();
    // Without a configuration the ratio comes from a default-constructed settings object.
    const float ratio =
        config ? config->GamePlay.BloodToFloorRatio : GamePlayVariablesEditor().BloodToFloorRatio;
    const th::ColorCounter* counter = Counter();
    // With no counter both counts are 0, so the share below becomes NaN and the floor counts as
    // not yet measured.
    const float solid = counter ? static_cast<float>(counter->Solid()) : 0.f;
    const float total = counter ? static_cast<float>(counter->Total()) : 0.f;
    // Blood is measured against the part of the floor it is expected to cover, ratio times total.
    // With total 10000, ratio 0.5 and solid 1000 the share washed is 1 - 1000/5000 = 0.8; solid
    // above 5000 makes it negative, which WholePercent turns into 0.
    m_BloodPurcentage = 1.f - solid / (ratio * total);
    // Taken before WholePercent turns NaN into 0, after which an unmeasured floor would look like
    // one with nothing washed.
    const bool counted = !std::isnan(m_BloodPurcentage);
    // The bar needs the fraction, so this runs before the same member is overwritten with the
    // whole percent.
    TweenFill(BloodProgressBar, m_BloodPurcentage);

    m_BloodPurcentage = WholePercent(m_BloodPurcentage);
    SetText(BloodProgressText, std::to_string(static_cast<int>(m_BloodPurcentage)) + "%");

    // The exact comparison works because the percent is already a whole number. Rounding leaves
    // some slack: a share of 0.996 counts as 100, so a few remaining pixels do not hold the level
    // up. The flag is rewritten at every refresh, so it can also go back to false.
    game.IsCleaningComplete = counted && m_BloodPurcentage == 100.f && disposed == bodies;
}

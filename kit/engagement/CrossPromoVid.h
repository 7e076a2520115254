#pragma once
// The cross-promotion window: a looping video of another game of ours, a promotional line, a play
// area that opens that game's store page and a close button. It shows between levels: on a
// second or later launch at every level load until the player closes it, then again after a
// number of wins or final failures; on the first launch only after those. Counters are not stored:
// every run starts over. Main thread.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "kit/config/AdConfiguration.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {
template <class T> class Reflector;
class Button;
class RectTransform;
class Text;
class VideoPlayer;
} // namespace th

namespace VelmoraSDKSlim {

class CrossPromoVid : public th::Component {
public:
    /// Final failures that bring the window back.
    int ShowGameOverCountdown = 3;
    /// Wins that bring the window back.
    int ShowGameWonCountdown = 3;
    /// Whether the window may show on the first launch.
    bool ShowOnFirstLaunch = false;
    /// Slide-in time of the panel, seconds of real time.
    static constexpr float k_SlideSeconds = 0.25f;

    static void Reflect(th::Reflector<CrossPromoVid>& r);
    CrossPromoVid();
    ~CrossPromoVid() override;

    // Level events of the game-flow manager.
    void onLevelLoaded();
    void onLevelStarted();
    void onLevelCompleted();
    void onLevelFailed();
    /// The close button: counting toward the next showing starts.
    void closeWindow();
    /// The play area and the video: opens the promoted game's store page; the window stays.
    void onPlay();
    /// Shows the window and slides its panel in (unless it is sliding already).
    void show();

    int GameOverCounter() const { return m_GameOverCounter; }
    int GameWonCounter() const { return m_GameWonCounter; }
    bool StartCounters() const { return m_StartCounters; }
    /// The game of the current showing, or nullptr before the first.
    const AdConfiguration* CurrentAd() const { return m_CurrentAd.Get(); }
    /// The line of the current showing.
    const std::string& CurrentPromoText() const { return m_CurrentPromoText; }
    /// Makes the random choice of game and line repeatable.
    void SetRandomSeed(std::uint32_t i_Seed) { m_Random.seed(i_Seed); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend struct CrossPromoVidTestAccess; // tests wire the window in code; scenes set these fields

    void SetWindow(bool i_On);
    void ChooseAd();
    /// The play button and the video's own button (either may be missing): both open the store page.
    std::array<th::Button*, 2> PlayTargets() const;
    /// Calls i_Fn(event, handler) for each level event the window listens to.
    template <class F> static void ForEachLevelEvent(F&& i_Fn);

    th::Ref<th::Button> m_PlayBtn;
    th::Ref<th::Button> m_CloseBtn;
    th::Ref<th::RectTransform> m_Parent;
    th::Ref<th::Text> m_Promotext;
    th::Ref<th::VideoPlayer> m_VideoPlayer;
    std::vector<std::string> m_PromoTexts;
    std::vector<th::Ref<AdConfiguration>> m_AdConfigs;
    int m_GameOverCounter = 0;
    int m_GameWonCounter = 0;
    th::Ref<AdConfiguration> m_CurrentAd;
    bool m_StartCounters = false;

    std::string m_CurrentPromoText;
    float m_SlideEndX = 0; // the panel's resting place, where every slide ends
    bool m_Subscribed = false;
    std::mt19937 m_Random;
};

} // namespace VelmoraSDKSlim

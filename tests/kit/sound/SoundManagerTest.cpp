// Sound channels with the stored mute settings, the mute-all around ads, haptics and the image
// toggle, over an in-memory preference store; the mix is read straight from the mixer.
#include "kit/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/core/Managers.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/sound/AudioUtils.h"
#include "kit/sound/HapticManager.h"
#include "kit/sound/HapticsSystem.h"
#include "kit/sound/ImageToggle.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/RecordingHaptics.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/StandInStorageManager.h"

namespace {
using namespace VelmoraSDKSlim;
using VelmoraSDKSlim::SoundManagerV1::SoundManager;

// Counted in frames; a stereo clip of this length holds 9600 samples.
constexpr std::size_t k_ClipFrames = 4800;

// Tests first store their settings, then call Boot, then play clips and judge the result from
// mixed samples. Boot is kept apart from SetUp because the mute settings are applied to the
// channels at boot, so a test has to be able to store them beforehand. Levels can be predicted
// because each test clip is a constant value.
class SoundManagerTest : public ::testing::Test {
protected:
    // The mute-all list is the process's: every case starts with it empty (nothing plays yet).
    void SetUp() override { Utils::MuteAllAudioSources(); }

    void Boot() {
        m_Sound = m_Flow.Add<SoundManager>("Sound");
        th::GameObject* sound = &m_Sound->GetGameObject();
        m_Music = Source("Music", sound);
        m_Sfx = Source("SFX", sound);
        m_Ui = Source("UI", sound);
        // The channels are assigned before the flow boots, so that they are in place when the
        // stored mutes are applied.
        m_Sound->MusicSource = m_Music;
        m_Sound->SFXGameAudioSource = m_Sfx;
        m_Sound->SFXUIAudioSource = m_Ui;
        m_Haptics = m_Flow.Add<HapticManager>("Haptics");
        m_Root->HapticManager = m_Haptics;
        m_Flow.Boot();
    }
    th::AudioSource* Source(const char* i_Name, th::GameObject* i_Parent) {
        auto* s = m_Engine.CreateObject(i_Name, i_Parent)->AddComponent<th::AudioSource>();
        // Keeps a new source silent until a test or the manager plays it; otherwise it could count
        // as playing in the mute-all test.
        s->PlayOnAwake = false;
        return s;
    }
    /// Mixes i_Frames frames; returns the smallest and largest absolute sample.
    std::pair<float, float> Mix(std::size_t i_Frames) {
        // Two samples for each frame, left and right interleaved.
        std::vector<float> out(i_Frames * 2);
        // Mixing also moves playing clips forward, so successive calls hear successive parts of a
        // clip.
        th::AudioSystem::Of(m_Engine).Mixer().Mix(out.data(), int(i_Frames));
        // The starting values suit levels from 0 to 1: the first sample replaces them, and a
        // smallest value above 1 would be reported as 1.
        float lo = 1, hi = 0;
        for (float s : out) {
            lo = std::min(lo, std::abs(s));
            hi = std::max(hi, std::abs(s));
        }
        return {lo, hi};
    }
    static std::shared_ptr<const th::AudioClip> Clip() {
        // Every sample is 0.5, so the mix equals 0.5 times the volume wherever in the clip it is
        // taken.
        return th::AudioClip::FromStereo("tone", std::vector<float>(k_ClipFrames * 2, 0.5f));
    }

    th::Engine m_Engine;
    // Built from m_Engine, and the members below copy from it, so the declaration order matters.
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine};
    th::IPreferenceStore& m_Store = m_Flow.Store;
    Managers* m_Root = m_Flow.Root;
    StorageManager* m_Storage = m_Flow.Storage;
    SoundManager* m_Sound = nullptr;
    HapticManager* m_Haptics = nullptr;
    th::AudioSource* m_Music = nullptr;
    th::AudioSource* m_Sfx = nullptr;
    th::AudioSource* m_Ui = nullptr;
};

TEST_F(SoundManagerTest, MutedEffectPlaysSilentlyAndUnmutingMidClipMakesTheRestAudible) {
    // Stored before Boot, since the channels take their mute from the store then.
    m_Store.SetInt("IsSFXMuted", 1);
    Boot();
    EXPECT_TRUE(m_Sfx->IsMuted());
    // The effects setting covers the interface channel as well, while music has its own.
    EXPECT_TRUE(m_Ui->IsMuted());
    EXPECT_FALSE(m_Music->IsMuted());
    m_Sound->PlaySFX(Clip(), 1);
    // Muted is not stopped: the source plays on and its position advances by the 1000 frames mixed
    // next.
    EXPECT_TRUE(m_Sfx->IsPlaying());
    EXPECT_EQ(Mix(1000).second, 0.f);
    m_Sound->SetSFXMute(false);
    EXPECT_EQ(m_Store.GetInt("IsSFXMuted", -1), 0);
    // The remaining 3800 frames. A smallest sample of 0.5 means there is no silent gap, and so the
    // clip went on from where it was.
    auto [lo, hi] = Mix(k_ClipFrames - 1000);
    EXPECT_NEAR(lo, 0.5f, 1e-5f);
    EXPECT_NEAR(hi, 0.5f, 1e-5f);
    EXPECT_EQ(Mix(100).second, 0.f); // the clip has ended
}

TEST_F(SoundManagerTest, EffectsAtNoVolumePlayNothingAndOverlapOtherwise) {
    Boot();
    // Zero and negative volumes must not even start the source.
    for (float scale : {0.f, -1.f}) {
        m_Sound->PlaySFX(Clip(), scale);
        EXPECT_FALSE(m_Sfx->IsPlaying()) << scale;
    }
    m_Sound->PlaySFX(Clip(), 0.5f);
    // Leaves the first effect in mid-clip, so the second has to overlap it. The sum is 0.5 × 0.5 +
    // 0.5 × 1 = 0.75; had the second replaced the first, the level would be 0.5.
    Mix(100);
    m_Sound->PlaySFX(Clip(), 1.f);
    EXPECT_NEAR(Mix(100).second, 0.75f, 1e-5f);
}

TEST_F(SoundManagerTest, ToggleMusicTwiceLeavesItAudibleAndStoredAsZero) {
    Boot();
    m_Sound->PlayMusic(Clip());
    m_Sound->ToggleMusicMute();
    EXPECT_TRUE(m_Music->IsMuted());
    EXPECT_EQ(m_Store.GetInt("IsMusicMuted", -1), 1);
    m_Sound->ToggleMusicMute();
    EXPECT_EQ(m_Store.GetInt("IsMusicMuted", -1), 0);
    EXPECT_FALSE(m_Music->IsMuted());
    // The clip was started before the two toggles and is still heard, so muting did not stop it.
    EXPECT_NEAR(Mix(100).second, 0.5f, 1e-5f);
}

TEST_F(SoundManagerTest, StoredValuesOtherThanOneReadAsNotMuted) {
    // Only a stored 1 means muted; 2 and -1 are neither corrected nor treated as true.
    m_Store.SetInt("IsMusicMuted", 2);
    m_Store.SetInt("IsSFXMuted", -1);
    Boot();
    EXPECT_FALSE(m_Sound->IsMusicMuted());
    EXPECT_FALSE(m_Sound->IsSFXMuted());
    EXPECT_FALSE(m_Music->IsMuted());
    EXPECT_FALSE(m_Sfx->IsMuted());
}

TEST_F(SoundManagerTest, MuteAllThenUnmuteAllKeepsThePlayersMute) {
    Boot();
    Utils::UnMuteAllAudioSources(); // nothing remembered from this engine: nothing changes
    th::AudioSource* ambience = Source("Ambience", nullptr);
    th::AudioSource* idle = Source("Idle", nullptr);
    ambience->SetClip(Clip());
    ambience->SetLoop(true);
    ambience->Play();
    m_Sound->PlayMusic(Clip());
    // The player's own mute is set while the music plays. Mute-all must not list this source, or
    // unmute-all would switch the music back on against the setting.
    m_Sound->SetMusicMute(true);
    m_Sound->PlaySFX(Clip(), 1);

    Utils::MuteAllAudioSources();
    // The music is left out because it was already muted, and the idle source because it is not
    // playing.
    ASSERT_EQ(Utils::MutedAudioSources().size(), 2u); // the effects and the ambience only
    for (th::AudioSource* s : {m_Music, m_Sfx, ambience}) EXPECT_TRUE(s->IsMuted());
    EXPECT_FALSE(idle->IsMuted());
    EXPECT_EQ(Mix(100).second, 0.f);

    // The remembered list still has an entry for this source, so unmute-all has to pass over one
    // that no longer exists.
    m_Engine.DestroyImmediate(&ambience->GetGameObject()); // gone during the ad
    Utils::UnMuteAllAudioSources();
    EXPECT_TRUE(m_Music->IsMuted());
    EXPECT_FALSE(m_Sfx->IsMuted());
    // Just the effect is heard: the music keeps its mute and the ambience is gone.
    EXPECT_NEAR(Mix(100).second, 0.5f, 1e-5f);
    // Unmuting does not empty the list; a new mute-all rebuilds it, which is why SetUp calls that.
    EXPECT_EQ(Utils::MutedAudioSources().size(), 2u); // kept
}

TEST_F(SoundManagerTest, UiClickPlaysThePackagedClipOnTheInterfaceChannel) {
    Boot();
    m_Sound->UIClickSFX = "sounds/click.wav";
    m_Sound->PlayUIClickSound();
    EXPECT_TRUE(m_Ui->IsPlaying());
    EXPECT_FALSE(m_Sfx->IsPlaying());
    // Ends the first click so that it adds nothing to the level measured below.
    m_Ui->Stop();
    // A settings screen that swaps the click is heard with the new clip.
    th::AudioSystem::Of(m_Engine).AddClip(
        "test/soft.wav", th::AudioClip::FromStereo("soft", std::vector<float>(k_ClipFrames * 2, 0.25f)));
    // Changing the name is enough. The level of 0.25 shows that the clip for the first name was
    // not kept for later clicks.
    m_Sound->UIClickSFX = "test/soft.wav";
    m_Sound->PlayUIClickSound();
    EXPECT_NEAR(Mix(100).second, 0.25f, 1e-5f);
    // A missing channel is reported as a logic_error when music is asked for, not skipped
    // silently.
    m_Sound->MusicSource = nullptr;
    EXPECT_THROW(m_Sound->PlayMusic(), std::logic_error);
}

TEST_F(SoundManagerTest, ListensToGameResetOnlyWhileEnabled) {
    // The event is static and may already have listeners, so the test compares with this count and
    // not with a fixed number.
    const std::size_t before = GameManagerV1::GameManagerBase::OnGameReset.Count();
    Boot();
    EXPECT_EQ(GameManagerV1::GameManagerBase::OnGameReset.Count(), before + 1);
    m_Sound->SetEnabled(false);
    EXPECT_EQ(GameManagerV1::GameManagerBase::OnGameReset.Count(), before);
}

TEST_F(SoundManagerTest, HapticsNeedTheMasterSwitchAndTheVibrationSetting) {
    Boot();
    // Casting to a reference throws std::bad_cast if the engine uses another haptics backend, so a
    // wrong set-up fails here.
    auto& haptics = dynamic_cast<th::RecordingHaptics&>(HapticsSystem::Of(m_Engine).Haptics());
    struct Case {
        bool Master;
        bool Vibration;
        int Kind;
        std::vector<th::eHapticKind> Expected;
    };
    // Either switch alone being off yields no entry. With both on, kind 1 gives Success and 6
    // HeavyImpact, while 7 and the out-of-range 42 both end as Default.
    for (const Case& c :
         {Case{true, false, 1, {}}, Case{false, true, 1, {}}, Case{true, true, 1, {th::eHapticKind::Success}},
          Case{true, true, 6, {th::eHapticKind::HeavyImpact}},
          Case{true, true, 7, {th::eHapticKind::Default}},
          Case{true, true, 42, {th::eHapticKind::Default}}}) {
        // The recorder accumulates entries, so each case starts by emptying it.
        haptics.Clear();
        m_Root->IsHapticEnabled = c.Master;
        m_Storage->SetIsVibrationOn(c.Vibration);
        m_Haptics->Haptic(c.Kind);
        EXPECT_EQ(haptics.Kinds(), c.Expected) << c.Master << c.Vibration << c.Kind;
    }
    haptics.Clear();
    // Relies on the last case having left both switches on. The two flags reach the backend
    // unchanged and in this order.
    m_Haptics->Haptic(3, true, false);
    ASSERT_EQ(haptics.Entries().size(), 1u);
    EXPECT_EQ(haptics.Entries()[0].Kind, th::eHapticKind::Failure);
    EXPECT_TRUE(haptics.Entries()[0].DefaultToRegularVibrate);
    EXPECT_FALSE(haptics.Entries()[0].AllowVibrationOnLegacyDevices);
}

TEST(HapticManagerTest, WithoutAManagersRootNothingVibratesAndNoRootIsMade) {
    th::Engine engine;
    auto* manager = engine.CreateObject("Haptics")->AddComponent<HapticManager>();
    // With no root there is no master switch to read, and the call has to do nothing instead of
    // failing.
    manager->Haptic(1);
    EXPECT_TRUE(dynamic_cast<th::RecordingHaptics&>(HapticsSystem::Of(engine).Haptics()).Kinds().empty());
    // Looking for the root must not create one as a side effect.
    EXPECT_EQ(engine.FindObjectOfType<Managers>(), nullptr);
}

TEST(ImageToggleTest, ShowsOneImageForEachState) {
    th::Engine engine;
    th::GameObject* o = engine.CreateObject("Toggle");
    auto* toggle = o->AddComponent<ImageToggle>();
    toggle->OnImage = engine.CreateObject("On", o)->AddComponent<th::Image>();
    toggle->OffImage = engine.CreateObject("Off", o)->AddComponent<th::Image>();
    toggle->Set(true);
    EXPECT_TRUE(toggle->OnImage->Enabled());
    EXPECT_FALSE(toggle->OffImage->Enabled());
    // Starts from the true set above, so both images must swap; changing one alone would show both
    // or neither.
    toggle->Toggle();
    EXPECT_FALSE(toggle->State());
    EXPECT_FALSE(toggle->OnImage->Enabled());
    EXPECT_TRUE(toggle->OffImage->Enabled());
}

} // namespace

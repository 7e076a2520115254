// The AudioSource component over the engine's mixer: authored fields, the clip cache, lifetime.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Every sample has the same value, so the peak of a mix shows the gain directly, wherever playback
// has got to.
std::shared_ptr<const th::AudioClip> Constant(float i_Value, std::size_t i_Frames) {
    return th::AudioClip::FromStereo("constant", std::vector<float>(i_Frames * 2, i_Value));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Peak absolute sample of the next i_Frames frames of the mix.
    float MixPeak(int i_Frames) {
        // Mixing also moves playback on by i_Frames, so successive calls hear successive parts of
        // a clip, and test clips must be long enough for all the calls made on them.
        std::vector<float> out(std::size_t(i_Frames) * 2);
        Audio().Mixer().Mix(out.data(), i_Frames);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }
    th::AudioSystem& Audio() { return th::AudioSystem::Of(m_Engine); }
    th::AudioSource* Make(const char* i_Name, bool i_Active = true) {
        th::GameObject* o = m_Engine.CreateObject(i_Name);
        o->SetActive(i_Active);
        return o->AddComponent<th::AudioSource>();
    }
    th::Engine m_Engine;
};

TEST_F(AudioSourceTest, AuthoredClipLoadsOnceAndPlaysOnAwakeAtItsVolume) {
    // Fields are set before creation, as the loader does; two sources of one file share one clip.
    th::GameObject* a = m_Engine.CreateObject("A");
    // While A is inactive its components do not awake, so the fields can be filled in first. B is
    // created under A and waits with it; activating A then wakes both.
    a->SetActive(false);
    auto* first = a->AddComponent<th::AudioSource>();
    first->Clip = "sounds/music_loop.wav";
    first->Volume = 0.5f;
    first->Loop = true;
    auto* second = m_Engine.CreateObject("B", a)->AddComponent<th::AudioSource>();
    // Spelled differently from the first path but naming the same file, so the cache must treat
    // both spellings as one entry for the count of 1 to hold.
    second->Clip = "sounds/./music_loop.wav";
    second->PlayOnAwake = false;
    a->SetActive(true);

    // Checked first because two missing clips would also compare equal on the next line.
    ASSERT_TRUE(first->GetClip());
    EXPECT_EQ(first->GetClip(), second->GetClip());
    EXPECT_EQ(Audio().CachedClipCount(), 1u);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FLOAT_EQ(first->Channel().Volume(), 0.5f);
    EXPECT_TRUE(first->Channel().Loop());
}

TEST_F(AudioSourceTest, ClipThatCannotLoadIsLoggedAndLeavesNoClip) {
    th::test::LogCapture log;
    // Three ways to fail: a file that is absent, a path that climbs out of the assets root, and a
    // file that is not a WAV.
    for (const char* path : {"sounds/missing.wav", "../outside.wav", "config/GameConfig.json"}) {
        th::GameObject* o = m_Engine.CreateObject("Bad");
        o->SetActive(false);
        auto* s = o->AddComponent<th::AudioSource>();
        s->Clip = path;
        o->SetActive(true);
        EXPECT_FALSE(s->GetClip()) << path;
        // The authored path is cleared after a failed load, and the log entry must name both the
        // object and the path so the bad data can be found.
        EXPECT_TRUE(s->Clip.empty()) << path;
        EXPECT_FALSE(s->IsPlaying()) << path;
        EXPECT_TRUE(log.Has(th::eLogLevel::Error, {"Bad", path})) << path;
    }
    EXPECT_EQ(Audio().CachedClipCount(), 0u);
}

TEST_F(AudioSourceTest, MuteVolumeAndOneShotsReachTheMix) {
    auto* s = Make("S");
    s->SetClip(Constant(0.5f, 4800));
    s->Play();
    EXPECT_NEAR(MixPeak(64), 0.5f, 1e-5f);
    s->SetVolume(0.5f);
    EXPECT_NEAR(MixPeak(64), 0.25f, 1e-5f);
    s->PlayOneShot(Constant(0.5f, 4800), 0.5f); // overlaps the main clip
    // The main clip gives 0.5 * 0.5 = 0.25 and the one-shot 0.5 * 0.5 * 0.5 = 0.125, as the source
    // volume applies to both: 0.375 together.
    EXPECT_NEAR(MixPeak(64), 0.375f, 1e-5f);
    s->SetMute(true);
    EXPECT_TRUE(s->IsMuted());
    // Muting silences the output but does not stop the clip, unlike Stop below.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(MixPeak(64), 0.0f);
    s->SetMute(false);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(MixPeak(64), 0.0f);
}

TEST_F(AudioSourceTest, ChannelGoesWithTheComponentAndDisablingStops) {
    auto* s = Make("S");
    s->SetClip(Constant(0.5f, 48000));
    s->Play();
    EXPECT_EQ(Audio().Mixer().ChannelCount(), 1u);
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    s->SetEnabled(true); // PlayOnAwake starts it again on enable
    EXPECT_TRUE(s->IsPlaying());
    // A copy of the handle is taken now because s must not be used once its object is destroyed.
    th::AudioChannel handle = s->Channel();
    m_Engine.Destroy(&s->GetGameObject());
    // The checks come after a step, which lets the engine carry out the destruction.
    m_Engine.Step(1.f / 60);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(Audio().Mixer().ChannelCount(), 0u);
    EXPECT_EQ(MixPeak(64), 0.0f);
}

} // namespace

// A scene read in the background loads its sources' clips while it is prepared, so its
// activation finds them in the cache.
TEST(AudioSourcePreload, ABackgroundLoadedSceneLoadsItsClipsBeforeItIsActivated) {
    // The scene file names its component by the string "AudioSource", so the type must be
    // registered before the scene is read.
    th::RegisterAudioTypes();
    th::test::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::copy_file(std::filesystem::path(TH_ASSETS_DIR) / "sounds/click.wav",
                               dir / "sounds/click.wav");
    std::ofstream(dir / "scenes/Band.json") << R"({"type": "Scene", "objects": [
        {"name": "Drum", "components": [{"type": "AudioSource", "Clip": "sounds/click.wav", "PlayOnAwake": false}]}]})";
    th::Engine e;
    auto& db = th::AssetDatabase::Of(e);
    db.SetRoot(dir.Path());
    db.InstallSceneResolver(e);
    // Scenes and clips are looked up by separate systems, so both roots must point at the
    // temporary folder.
    th::AudioSystem::Of(e).SetRoot(dir.Path());
    auto op = e.LoadSceneAsync("Band");
    // Holds the scene in its prepared state, with progress resting at 0.9, so the cache can be
    // inspected before activation.
    op->AllowSceneActivation = false;
    for (int i = 0; i < 3; ++i) e.Step(1.f / 60);
    ASSERT_FLOAT_EQ(op->Progress, 0.9f);
    EXPECT_EQ(th::AudioSystem::Of(e).CachedClipCount(), 1u); // before any hook of the scene
    op->AllowSceneActivation = true;
    e.Step(1.f / 60);
    ASSERT_NE(e.FindObject("Drum"), nullptr);
    EXPECT_TRUE(e.FindObject("Drum")->GetComponent<th::AudioSource>()->GetClip());
    // Still 1, so activation added no second entry for the clip.
    EXPECT_EQ(th::AudioSystem::Of(e).CachedClipCount(), 1u);
}

#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Counts heap allocations made by this thread while armed, to hold Mix to its no-allocation promise.
// Sanitizer runtimes bring their own operator new, so the count only runs in plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TH_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TH_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef TH_COUNT_ALLOCATIONS
#define TH_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool t_CountAllocations = false;
thread_local int t_Allocations = 0;
} // namespace

#if TH_COUNT_ALLOCATIONS
// GCC flags the malloc/free pair once inlined into new/delete expressions, which is what a
// replacement of the global allocation functions is for.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t i_Size) {
    if (t_CountAllocations) ++t_Allocations;
    if (void* p = std::malloc(i_Size ? i_Size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* i_P) noexcept { std::free(i_P); }
void operator delete(void* i_P, std::size_t) noexcept { std::free(i_P); }
#endif

namespace th {
namespace {

std::shared_ptr<const AudioClip> Constant(float i_Value, std::size_t i_Frames) {
    return AudioClip::FromStereo("const", std::vector<float>(i_Frames * 2, i_Value));
}

/// Left side holds the frame index / 1000 and the right side its negative, so a read shows the position.
std::shared_ptr<const AudioClip> Ramp(std::size_t i_Frames) {
    std::vector<float> s;
    for (std::size_t f = 0; f < i_Frames; ++f) {
        s.push_back(float(f) / 1000.0f);
        s.push_back(-float(f) / 1000.0f);
    }
    return AudioClip::FromStereo("ramp", std::move(s));
}

class AudioMixerTest : public ::testing::Test {
protected:
    /// Mixes a block and returns the left side of each frame.
    std::vector<float> MixLeft(int i_Frames) {
        std::vector<float> out(std::size_t(i_Frames) * 2, 99.0f);
        m_Mixer.Mix(out.data(), i_Frames);
        std::vector<float> left;
        for (int f = 0; f < i_Frames; ++f) {
            EXPECT_EQ(out[std::size_t(f) * 2 + 1],
                      m_Ramps ? -out[std::size_t(f) * 2] : out[std::size_t(f) * 2]);
            left.push_back(out[std::size_t(f) * 2]);
        }
        return left;
    }
    static std::vector<float> Filled(std::initializer_list<std::pair<int, float>> i_Runs) {
        std::vector<float> v;
        for (const auto& [count, value] : i_Runs) v.insert(v.end(), std::size_t(count), value);
        return v;
    }

    AudioMixer m_Mixer;
    AudioChannel m_Channel = m_Mixer.CreateChannel();
    bool m_Ramps = false;
};

TEST_F(AudioMixerTest, OneShotPlaysAtItsScaleThenEnds) {
    m_Channel.PlayOneShot(Constant(0.5f, 100), 0.5f);
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_EQ(MixLeft(150), Filled({{100, 0.25f}, {50, 0.0f}}));
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(AudioMixerTest, OverlappingOneShotsAndTheMainVoiceSum) {
    m_Channel.SetClip(Constant(0.5f, 200));
    m_Channel.Play();
    m_Channel.PlayOneShot(Constant(0.25f, 100));
    EXPECT_EQ(MixLeft(50), Filled({{50, 0.75f}}));
    m_Channel.PlayOneShot(Constant(0.125f, 100));
    EXPECT_EQ(MixLeft(200), Filled({{50, 0.875f}, {50, 0.625f}, {50, 0.5f}, {50, 0.0f}}));
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(AudioMixerTest, ChannelVolumeOneShotScaleAndMasterMultiply) {
    m_Channel.SetVolume(0.5f);
    m_Mixer.SetMasterVolume(0.5f);
    m_Channel.PlayOneShot(Constant(0.8f, 10), 0.5f);
    EXPECT_EQ(MixLeft(10), Filled({{10, 0.8f * 0.5f * 0.5f * 0.5f}}));
    // Volume is clamped to [0, 1]; a negative one-shot scale plays silently.
    m_Channel.SetVolume(3.0f);
    EXPECT_EQ(m_Channel.Volume(), 1.0f);
    m_Channel.PlayOneShot(Constant(0.8f, 10), -1.0f);
    EXPECT_EQ(MixLeft(10), Filled({{10, 0.0f}}));
}

TEST_F(AudioMixerTest, MutedChannelKeepsPlayingSilentlyAndResumesWhereItGot) {
    m_Ramps = true;
    m_Channel.SetClip(Ramp(100));
    m_Channel.SetMute(true);
    m_Channel.Play();
    m_Channel.PlayOneShot(Ramp(100), 1.0f);
    EXPECT_EQ(MixLeft(30), Filled({{30, 0.0f}}));
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_EQ(m_Channel.PlaybackFrame(), 30u);
    m_Channel.SetMute(false);
    EXPECT_EQ(MixLeft(1), Filled({{1, 2 * 0.030f}})); // both voices are at frame 30
}

TEST_F(AudioMixerTest, PlayRestartsTheMainVoiceFromTheStart) {
    m_Ramps = true;
    m_Channel.SetClip(Ramp(100));
    m_Channel.Play();
    MixLeft(40);
    EXPECT_EQ(m_Channel.PlaybackFrame(), 40u);
    m_Channel.Play();
    EXPECT_EQ(MixLeft(2), (std::vector<float>{0.0f, 0.001f}));
}

TEST_F(AudioMixerTest, IsPlayingTurnsFalseExactlyAtTheClipsEnd) {
    m_Channel.SetClip(Constant(0.5f, 100));
    m_Channel.Play();
    MixLeft(99);
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_EQ(MixLeft(2), (std::vector<float>{0.5f, 0.0f}));
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(AudioMixerTest, LoopingWrapsAcrossBlocksOfAnySize) {
    m_Ramps = true;
    m_Channel.SetClip(Ramp(10));
    m_Channel.SetLoop(true);
    m_Channel.Play();
    std::vector<float> got = MixLeft(25); // longer than the clip
    for (int i = 0; i < 3; ++i) {
        const auto more = MixLeft(3); // shorter, straddling the wrap
        got.insert(got.end(), more.begin(), more.end());
    }
    ASSERT_EQ(got.size(), 34u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], float(i % 10) / 1000.0f) << i;
    EXPECT_TRUE(m_Channel.IsPlaying());
    m_Channel.SetLoop(false); // read live: the current pass is the last
    MixLeft(10);
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(AudioMixerTest, OutputIsClampedToUnitRange) {
    auto second = m_Mixer.CreateChannel();
    for (int i = 0; i < 3; ++i) m_Channel.PlayOneShot(Constant(0.9f, 2));
    EXPECT_EQ(MixLeft(2), (std::vector<float>{1.0f, 1.0f}));
    for (int i = 0; i < 3; ++i) second.PlayOneShot(Constant(-0.9f, 1));
    EXPECT_EQ(MixLeft(1), (std::vector<float>{-1.0f}));
}

TEST_F(AudioMixerTest, StopAndPause) {
    m_Ramps = true;
    m_Channel.SetClip(Ramp(100));
    m_Channel.Play();
    m_Channel.PlayOneShot(Ramp(100));
    MixLeft(10);
    m_Channel.Pause();
    EXPECT_FALSE(m_Channel.IsPlaying());
    EXPECT_EQ(MixLeft(5), Filled({{5, 0.0f}}));
    m_Channel.UnPause();
    EXPECT_EQ(MixLeft(1), Filled({{1, 2 * 0.010f}})); // held where it was
    m_Channel.Stop();
    EXPECT_FALSE(m_Channel.IsPlaying());
    EXPECT_EQ(MixLeft(5), Filled({{5, 0.0f}}));
}

TEST_F(AudioMixerTest, OneShotsBeyondTheLimitReplaceTheOldest) {
    m_Ramps = true;
    m_Channel.PlayOneShot(Ramp(100)); // the one to be replaced
    MixLeft(50);
    for (int i = 0; i < AudioChannel::k_MaxOneShots; ++i) m_Channel.PlayOneShot(Constant(0.0f, 10));
    // Only the silent ones remain: the ramp would read 0.05 here.
    EXPECT_EQ(MixLeft(10), Filled({{10, 0.0f}}));
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(AudioMixerTest, HandlesTurnInvalidWhenTheirChannelOrMixerGoes) {
    AudioChannel copy = m_Channel;
    m_Channel.PlayOneShot(Constant(0.5f, 100));
    EXPECT_EQ(m_Mixer.ChannelCount(), 1u);
    copy.Destroy();
    EXPECT_FALSE(m_Channel.IsValid());
    EXPECT_FALSE(m_Channel.IsPlaying());
    EXPECT_EQ(MixLeft(5), Filled({{5, 0.0f}}));
    EXPECT_EQ(m_Mixer.ChannelCount(), 0u);

    // The freed slot is reused, and the stale handle must not reach the new channel.
    AudioChannel fresh = m_Mixer.CreateChannel();
    EXPECT_FALSE(fresh == m_Channel);
    m_Channel.SetClip(Constant(0.5f, 10));
    m_Channel.Play();
    EXPECT_FALSE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Clip(), nullptr);
    EXPECT_FALSE(AudioChannel{}.IsValid());

    AudioChannel orphan;
    {
        AudioMixer other;
        orphan = other.CreateChannel();
        m_Mixer.DestroyChannel(orphan); // not this mixer's: ignored
        EXPECT_TRUE(orphan.IsValid());
    }
    EXPECT_FALSE(orphan.IsValid());
    orphan.PlayOneShot(Constant(0.5f, 10));
    orphan.Destroy();
    EXPECT_FALSE(orphan.IsPlaying());
}

TEST_F(AudioMixerTest, MixDoesNotAllocateInSteadyState) {
    if (!TH_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under sanitizers";
    m_Channel.SetClip(Constant(0.1f, 64));
    m_Channel.SetLoop(true);
    m_Channel.Play();
    for (int i = 0; i < AudioChannel::k_MaxOneShots; ++i) m_Channel.PlayOneShot(Constant(0.01f, 100 + i));
    std::vector<float> out(2 * 256);
    t_Allocations = 0;
    t_CountAllocations = true;
    for (int i = 0; i < 8; ++i) m_Mixer.Mix(out.data(), 256); // one-shots end, main voice wraps
    t_CountAllocations = false;
    EXPECT_EQ(t_Allocations, 0);
    // The counter itself works: creating a channel's clip does allocate.
    t_CountAllocations = true;
    m_Channel.PlayOneShot(Constant(0.1f, 8));
    t_CountAllocations = false;
    EXPECT_GT(t_Allocations, 0);
}

TEST_F(AudioMixerTest, MainThreadChangesWhileAnotherThreadMixes) {
    // A data race here shows under the thread sanitizer; the fixed iteration counts keep it timing-free.
    const auto clip = Constant(0.1f, 64);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(2 * 128);
        while (!done.load()) m_Mixer.Mix(out.data(), 128);
    });
    for (int i = 0; i < 2000; ++i) {
        AudioChannel c = m_Mixer.CreateChannel();
        c.SetClip(clip);
        c.Play();
        c.PlayOneShot(clip, 0.5f);
        m_Channel.SetVolume(float(i % 10) / 10.0f);
        m_Channel.PlayOneShot(clip);
        m_Mixer.SetMasterVolume(0.5f);
        if (i % 3 == 0) c.Destroy();
    }
    done = true;
    audio.join();
    EXPECT_EQ(m_Mixer.ChannelCount(), 1u + 2000u - 667u);
}

} // namespace
} // namespace th

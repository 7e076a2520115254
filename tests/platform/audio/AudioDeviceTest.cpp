#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace th {
namespace {

/// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverEnv {
public:
    explicit AudioDriverEnv(const char* i_Driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_Old = old;
        ::setenv("SDL_AUDIODRIVER", i_Driver, 1);
    }
    ~AudioDriverEnv() {
        if (m_Old.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", m_Old.c_str(), 1);
    }

private:
    std::string m_Old;
};

class LogLines {
public:
    LogLines() {
        m_Previous = Log::SetSink([this](eLogLevel i_Level, std::string_view i_Line) {
            if (i_Level == eLogLevel::Warning) m_Warnings.emplace_back(i_Line);
        });
    }
    ~LogLines() { Log::SetSink(m_Previous); }
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

private:
    Log::Sink m_Previous;
    std::vector<std::string> m_Warnings;
};

TEST(AudioDevice, DummyDriverOpensAndPullsFromTheMixer) {
    AudioDriverEnv env("dummy");
    AudioMixer mixer;
    AudioChannel music = mixer.CreateChannel();
    music.SetClip(AudioClip::FromStereo("tone", std::vector<float>(2 * 4800, 0.25f)));
    music.Play();
    {
        AudioDevice device(mixer, 256);
        ASSERT_TRUE(device.IsOpen());
        // The dummy driver pulls on its own thread; this is a deadline for a hang, not a timing check.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (device.FramesPulled() < 256 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_GE(device.FramesPulled(), 256u);
    }
    // Closed: no more pulls, and what was pulled moved the music on.
    EXPECT_GE(music.PlaybackFrame(), 256u);
}

TEST(AudioDevice, UnknownDriverLeavesTheGameSilentWithoutFailing) {
    AudioDriverEnv env("no_such_driver");
    LogLines log;
    AudioMixer mixer;
    AudioChannel sfx = mixer.CreateChannel();
    sfx.PlayOneShot(AudioClip::FromStereo("blip", std::vector<float>(20, 0.5f)));
    {
        AudioDevice device(mixer);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(device.FramesPulled(), 0u);
        device.SetPaused(false);
    }
    if constexpr (Log::k_Compiled) {
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("running silent"), std::string::npos);
    }
    // The mixer itself still works for whoever pulls it.
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 0.5f);
}

} // namespace
} // namespace th

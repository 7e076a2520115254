#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

/// What the process writes to standard error (the file descriptor, so libraries' lines too) while
/// it lives, until Take.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        m_Saved = ::dup(2);
        m_File = std::tmpfile();
        if (m_File) ::dup2(::fileno(m_File), 2);
    }
    ~StderrCapture() { Restore(); }
    std::string Take() {
        Restore();
        std::string out;
        if (!m_File) return out;
        std::rewind(m_File);
        for (int c; (c = std::fgetc(m_File)) != EOF;) out += char(c);
        std::fclose(std::exchange(m_File, nullptr));
        return out;
    }

private:
    void Restore() {
        if (m_Saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_Saved, 2);
        ::close(std::exchange(m_Saved, -1));
    }
    int m_Saved = -1;
    std::FILE* m_File = nullptr;
};

std::vector<std::string> LinesOf(const std::string& i_Text) {
    std::vector<std::string> lines;
    std::istringstream in(i_Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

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
    ASSERT_EQ(log.Warnings().size(), 1u); // in every build
    EXPECT_NE(log.Warnings()[0].find("running silent"), std::string::npos);
    // The mixer itself still works for whoever pulls it.
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 0.5f);
}

// The real drivers on a machine with no sound card (CI): one line of ours, none of the library's.
TEST(AudioDevice, NoSoundCardGivesOneLineThatTheGameRunsSilent) {
    AudioDriverEnv env("alsa");
    AudioMixer mixer;
    StderrCapture err;
    bool open = false;
    {
        AudioDevice device(mixer);
        open = device.IsOpen();
    }
    const std::vector<std::string> lines = LinesOf(err.Take());
    if (open) GTEST_SKIP() << "this machine has a sound card";
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("running silent"), std::string::npos) << lines[0];
}

} // namespace
} // namespace th

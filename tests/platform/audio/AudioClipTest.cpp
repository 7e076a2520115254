#include "platform/audio/AudioClip.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

namespace th {
namespace {

using test::Chunk;
using test::FmtBody;
using test::Riff;

TEST(AudioClip, MonoIsCopiedToBothSidesAtTheMixerRate) {
    WavReader::Pcm pcm{1, 48000, 16, false, {0.1f, -0.2f, 0.3f}};
    const auto clip = AudioClip::FromPcm("m", pcm);
    ASSERT_EQ(clip->FrameCount(), 3u);
    EXPECT_EQ(clip->SampleCount(), 6u);
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(clip->Sample(f, 0), pcm.Samples[f]);
        EXPECT_EQ(clip->Sample(f, 1), pcm.Samples[f]);
    }
}

TEST(AudioClip, OtherRatesAreResampledKeepingTheLength) {
    // 24 kHz stereo: every second output frame lands on a source frame, the others halfway between.
    WavReader::Pcm pcm{2, 24000, 16, false, {}};
    for (int f = 0; f < 2400; ++f) {
        pcm.Samples.push_back(float(f) / 2400.0f);
        pcm.Samples.push_back(-float(f) / 2400.0f);
    }
    const auto clip = AudioClip::FromPcm("r", pcm);
    EXPECT_EQ(clip->FrameCount(), 4800u);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.1);
    EXPECT_FLOAT_EQ(clip->Sample(200, 0), 100.0f / 2400.0f);
    EXPECT_FLOAT_EQ(clip->Sample(201, 0), 100.5f / 2400.0f);
    EXPECT_FLOAT_EQ(clip->Sample(201, 1), -100.5f / 2400.0f);

    // 22050 Hz: one second of source stays one second.
    WavReader::Pcm slow{1, 22050, 16, false, std::vector<float>(22050, 0.25f)};
    const auto slowClip = AudioClip::FromPcm("s", slow);
    EXPECT_EQ(slowClip->FrameCount(), 48000u);
    EXPECT_FLOAT_EQ(slowClip->Sample(47999, 1), 0.25f);
}

TEST(AudioClip, LoadsAFileNamedByItsStem) {
    test::TempDir dir;
    const auto path = test::WriteFile(
        dir, "beep.wav", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 8)), Chunk("data", {0xC0, 0x40})}));
    const auto clip = AudioClip::LoadWav(path);
    EXPECT_EQ(clip->Name(), "beep");
    ASSERT_EQ(clip->FrameCount(), 2u);
    EXPECT_EQ(clip->Sample(0, 1), 0.5f);
    EXPECT_EQ(clip->Sample(1, 0), -0.5f);
    EXPECT_THROW(AudioClip::LoadWav(dir.Path() / "nothing.wav"), std::runtime_error);
}

TEST(AudioClip, ShippedSoundsLoadAndStaySmall) {
    const std::pair<const char*, double> sounds[] = {
        {"click", 0.2}, {"music_loop", 10.0}, {"splash", 2.0}, {"pickup", 1.0}, {"throw", 1.0}};
    for (const auto& [name, maxSeconds] : sounds) {
        SCOPED_TRACE(name);
        const auto path = std::filesystem::path(TH_ASSETS_DIR) / "sounds" / (std::string(name) + ".wav");
        EXPECT_LT(std::filesystem::file_size(path), 400u * 1024u);
        const auto clip = AudioClip::LoadWav(path);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->LengthSeconds(), 0.03);
        EXPECT_LT(clip->LengthSeconds(), maxSeconds);
        float peak = 0.0f;
        for (std::size_t i = 0; i < clip->SampleCount(); ++i)
            peak = std::max(peak, std::abs(clip->Samples()[i]));
        EXPECT_GT(peak, 0.1f); // audible
        EXPECT_LE(peak, 1.0f);
    }
}

} // namespace
} // namespace th

// WAV bytes to float stereo at the mixer's rate, through SDL's loader and conversion.
#include "platform/audio/AudioClip.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace th {
namespace {

using test::Bytes;
using test::Chunk;
using test::FmtBody;
using test::Riff;

// Copies each float's bits unchanged through memcpy, so NaN and infinity reach the file as they
// are, which the non-finite case depends on.
Bytes FloatBytes(std::initializer_list<float> i_Values) {
    Bytes b;
    for (float v : i_Values) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        test::PutU32(b, u);
    }
    return b;
}

// SampleCount counts single floats, not frames, so a clip of 4 stereo frames gives 8 values here,
// left and right alternating.
std::vector<float> Samples(const AudioClip& i_Clip) {
    return std::vector<float>(i_Clip.Samples(), i_Clip.Samples() + i_Clip.SampleCount());
}

// Mono samples as the stereo frames they become: the same value on both sides.
std::vector<float> BothSides(std::initializer_list<float> i_Mono) {
    std::vector<float> out;
    for (float v : i_Mono) out.insert(out.end(), {v, v});
    return out;
}

// An empty Expected is a valid result: a data chunk with no bytes must give a clip with no
// samples, not an error.
struct GoodCase {
    const char* Name;
    Bytes File;
    std::vector<float> Expected; // stereo at 48 kHz
};

// Bytes 4 to 7 hold the RIFF size, lowest byte first. Setting it to 4 covers just the "WAVE" tag,
// so a loader that believed it would find no chunks. The one sample, 0x4000, must still come out
// as 16384 / 32768 = 0.5.
Bytes RiffSizeTooSmall() {
    Bytes b = Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("data", {0x00, 0x40})});
    b[4] = 4; // the RIFF size field often lies; the chunks that are there count
    b[5] = b[6] = b[7] = 0;
    return b;
}

// Drops the last 2 of the 4 LIST bytes. The data chunk before it is whole, so its single frame
// must still load; compare TruncatedData, where the audio itself is cut and loading must fail.
Bytes CutOffMetadataAfterTheAudio() {
    Bytes b = Riff(
        {Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("data", {0x00, 0x40}), Chunk("LIST", {1, 2, 3, 4})});
    b.resize(b.size() - 2);
    return b;
}

TEST(AudioClip, DecodesEachLayoutToStereoAtTheMixerRate) {
    // Expected values follow from the sample format. 8-bit PCM is unsigned around 0x80, so 0xC0 is
    // (192 - 128) / 128 = 0.5. Wider PCM is signed with the low byte first, so 0x00, 0xC0 is
    // -16384 / 32768 = -0.5. Floats pass through unscaled, and 1.5 stays 1.5 because a clip is not
    // clamped on load.
    const GoodCase cases[] = {
        {"pcm8_mono", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 8)), Chunk("data", {0x80, 0xC0, 0x00, 0xFF})}),
         BothSides({0.0f, 0.5f, -1.0f, 127.0f / 128.0f})},
        {"pcm16_stereo",
         Riff({Chunk("fmt ", FmtBody(1, 2, 48000, 16)),
               Chunk("data", {0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0xC0})}),
         {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f, -0.5f}},
        {"pcm24_mono",
         Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 24)),
               Chunk("data", {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF})}),
         BothSides({0.0f, 0.5f, -1.0f, -1.0f / 8388608.0f})},
        {"float32_stereo",
         Riff({Chunk("fmt ", FmtBody(3, 2, 48000, 32)),
               Chunk("data", FloatBytes({0.25f, -0.75f, 1.5f, 0.0f}))}),
         {0.25f, -0.75f, 1.5f, 0.0f}},
        {"extensible_pcm16_mono",
         Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16, true)), Chunk("data", {0x00, 0x20, 0x00, 0xE0})}),
         BothSides({0.25f, -0.25f})},
        // Metadata before the audio, and an odd-sized chunk with its pad byte.
        {"chunks_and_padding",
         Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("fmt ", FmtBody(1, 2, 48000, 16)),
               Chunk("data", {0x00, 0x40, 0x00, 0xC0})}),
         {0.5f, -0.5f}},
        {"riff_size_too_small", RiffSizeTooSmall(), BothSides({0.5f})},
        {"cut_off_metadata_after_the_audio", CutOffMetadataAfterTheAudio(), BothSides({0.5f})},
        {"empty_data_chunk", Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 16)), Chunk("data", {})}), {}},
        {"non_finite_floats_are_silent",
         Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 32)),
               Chunk("data", FloatBytes({0.5f, std::numeric_limits<float>::quiet_NaN(),
                                         -std::numeric_limits<float>::infinity()}))}),
         BothSides({0.5f, 0.0f, 0.0f})},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto clip = AudioClip::FromWav(c.File, c.Name);
        EXPECT_EQ(clip->Name(), c.Name);
        const std::vector<float> got = Samples(*clip);
        // Has to stop the test on a mismatch, since the loop below indexes Expected by the size of
        // got.
        ASSERT_EQ(got.size(), c.Expected.size());
        // SDL scales 24- and 32-bit samples by 1/8388607, a part in ten million off the exact value.
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.Expected[i], 2e-7f) << i;
    }
}

// Frames of a ramp from 0 towards 1 (left) and 0 towards -1 (right) at i_Rate, as float WAV bytes.
Bytes RampFile(int i_Rate, int i_Frames) {
    // Format 3 is IEEE float. The ramp stops one step short of its end value: with 2400 frames,
    // frame 1200 holds 0.5 and -0.5, and the last one 2399 / 2400. Opposite signs on the two sides
    // would expose swapped channels.
    Bytes data;
    for (int f = 0; f < i_Frames; ++f) {
        const Bytes frame = FloatBytes({float(f) / float(i_Frames), -float(f) / float(i_Frames)});
        data.insert(data.end(), frame.begin(), frame.end());
    }
    return Riff({Chunk("fmt ", FmtBody(3, 2, std::uint32_t(i_Rate), 32)), Chunk("data", data)});
}

TEST(AudioClip, OtherRatesAreResampledKeepingLengthAndLevel) {
    // 24 kHz: twice the frames; inside the clip the ramp is where it was in time.
    const auto ramp = AudioClip::FromWav(RampFile(24000, 2400), "ramp");
    // 2400 frames at 24000 Hz last 0.1 s, which is 4800 frames at 48000 Hz.
    EXPECT_EQ(ramp->FrameCount(), 4800u);
    EXPECT_DOUBLE_EQ(ramp->LengthSeconds(), 0.1);
    for (std::size_t f : {400u, 401u, 2400u, 4000u}) {
        // Output frame f lies at input frame f / 2, so frame 400 should read 200 / 2400, about
        // 0.083. The odd frame 401 falls between two input frames and checks interpolation.
        const float want = float(f) / 2.0f / 2400.0f;
        EXPECT_NEAR(ramp->Sample(f, 0), want, 2e-3f) << f;
        EXPECT_NEAR(ramp->Sample(f, 1), -want, 2e-3f) << f;
    }

    // 22050 Hz mono 16-bit: one second stays one second, at the same level on both sides.
    Bytes data;
    for (int i = 0; i < 22050; ++i) test::PutU16(data, 0x2000); // 0.25
    const auto tone =
        AudioClip::FromWav(Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16)), Chunk("data", data)}), "t");
    ASSERT_EQ(tone->FrameCount(), 48000u);
    // Stays 100 frames clear of both ends, where a resampling filter has real input on one side
    // only and the level may differ. The step of 997 visits 48 positions instead of checking every
    // frame.
    for (std::size_t f = 100; f + 100 < tone->FrameCount(); f += 997) {
        EXPECT_NEAR(tone->Sample(f, 0), 0.25f, 1e-3f) << f;
        EXPECT_EQ(tone->Sample(f, 0), tone->Sample(f, 1)) << f;
    }
}

TEST(AudioClip, MoreChannelsAreMixedDownToStereo) {
    Bytes data;
    // Six channels by four frames makes 24 samples. With every channel equal, the result stays at
    // 0.5 only if the weights mixed into each side add up to 1; a plain sum would be louder.
    for (int i = 0; i < 6 * 4; ++i) test::PutU16(data, 0x4000); // 0.5 on every channel of 5.1
    const auto clip =
        AudioClip::FromWav(Riff({Chunk("fmt ", FmtBody(1, 6, 48000, 16)), Chunk("data", data)}), "51");
    ASSERT_EQ(clip->FrameCount(), 4u);
    for (float s : Samples(*clip)) EXPECT_NEAR(s, 0.5f, 1e-3f);
}

// Fault is a part of the expected message, not all of it; the file path in front is checked
// separately.
struct BadCase {
    const char* Name;
    Bytes File;
    const char* Fault;
};

// LIST comes last with 2 body bytes, so its four size bytes sit 6 to 3 places from the end.
// Changing the chunk order or the body length would make these writes hit other bytes.
Bytes HugeChunkBeforeTheAudio() {
    Bytes b = Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("LIST", {1, 2})});
    b[b.size() - 6] = 0x00; // the LIST size, little-endian: 0xFFFFFF00
    b[b.size() - 5] = b[b.size() - 4] = b[b.size() - 3] = 0xFF;
    return b;
}

// The same file from its "WAVE" tag on, without the RIFF header.
Bytes Headerless(Bytes i_File) { return Bytes(i_File.begin() + 8, i_File.end()); }

// Cutting 3 of the 8 data bytes leaves 5, the two numbers the expected message quotes.
Bytes TruncatedData() {
    Bytes b = Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("data", {1, 2, 3, 4, 5, 6, 7, 8})});
    b.resize(b.size() - 3); // the header still promises 8 bytes
    return b;
}

TEST(AudioClip, MalformedFilesFailNamingTheFileAndTheFault) {
    const Bytes pcm16 = FmtBody(1, 1, 48000, 16);
    const BadCase cases[] = {
        {"empty", {}, "empty file"},
        {"rifx", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a Waveform file"},
        {"avi", Riff({Chunk("fmt ", pcm16)}, "AVI "), "RIFF form type is not WAVE"},
        {"no_fmt", Riff({Chunk("data", {0, 0})}), "Missing fmt chunk"},
        {"no_data", Riff({Chunk("fmt ", pcm16)}), "Missing data chunk"},
        {"short_fmt", Riff({Chunk("fmt ", {1, 0, 1, 0, 0x80, 0xBB}), Chunk("data", {0, 0})}),
         "fmt chunk length (too small)"},
        {"adpcm_without_its_fields", Riff({Chunk("fmt ", FmtBody(2, 1, 48000, 4)), Chunk("data", {0, 0})}),
         "Invalid block alignment"},
        {"pcm12", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 12)), Chunk("data", {0, 0})}),
         "12-bit PCM format not supported"},
        {"float16", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 16)), Chunk("data", {0, 0})}),
         "16-bit IEEE floating-point format not supported"},
        {"float64", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 64)), Chunk("data", Bytes(8, 0))}),
         "64-bit IEEE floating-point format not supported"},
        {"nine_channels", Riff({Chunk("fmt ", FmtBody(1, 9, 48000, 16)), Chunk("data", Bytes(18, 0))}),
         "channels"},
        {"zero_rate", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), Chunk("data", {0, 0})}),
         "Invalid sample rate"},
        // A tiny file at a very low rate would resample into a huge clip.
        {"rate_500", Riff({Chunk("fmt ", FmtBody(1, 1, 500, 16)), Chunk("data", {0, 0})}),
         "unsupported sample rate 500"},
        {"truncated_data", TruncatedData(), "a chunk claims 8 bytes but 5 follow"},
        // A header asking for 4 GB: SDL would allocate it before finding the file too short.
        {"chunk_claiming_gigabytes", HugeChunkBeforeTheAudio(),
         "a chunk claims 4294967040 bytes but 2 follow"},
        // SDL reads a file without its RIFF header too, so the same holds there.
        {"headerless_chunk_claiming_gigabytes", Headerless(HugeChunkBeforeTheAudio()),
         "a chunk claims 4294967040 bytes but 2 follow"},
        {"partial_last_frame",
         Riff({Chunk("fmt ", FmtBody(1, 2, 48000, 16)), Chunk("data", {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20})}),
         "Truncated data chunk"},
    };
    test::TempDir dir;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = test::WriteFile(dir, std::string(c.Name) + ".wav", c.File);
        try {
            AudioClip::LoadWav(path);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(path.string() + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.Fault), std::string::npos) << what;
        }
    }
    const auto missing = dir.Path() / "missing.wav";
    try {
        AudioClip::LoadWav(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be opened: No such file or directory");
    }
}

// 0xC0 decodes to 0.5 and 0x40 to (64 - 128) / 128 = -0.5. Both are exact in a float, so plain
// equality works. Reading the right side of one frame and the left side of the other shows that
// the mono input reaches both.
TEST(AudioClip, LoadsAFileNamedByItsStem) {
    test::TempDir dir;
    const auto path = test::WriteFile(
        dir, "beep.wav", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 8)), Chunk("data", {0xC0, 0x40})}));
    const auto clip = AudioClip::LoadWav(path);
    EXPECT_EQ(clip->Name(), "beep");
    ASSERT_EQ(clip->FrameCount(), 2u);
    EXPECT_EQ(clip->Sample(0, 1), 0.5f);
    EXPECT_EQ(clip->Sample(1, 0), -0.5f);
}

TEST(AudioClip, ShippedSoundsLoadAndStaySmall) {
    const std::pair<const char*, double> sounds[] = {
        {"click", 0.2}, {"music_loop", 10.0}, {"splash", 2.0}, {"pickup", 1.0}, {"throw", 1.0}};
    for (const auto& [name, maxSeconds] : sounds) {
        SCOPED_TRACE(name);
        const auto path = std::filesystem::path(TH_ASSETS_DIR) / "sounds" / (std::string(name) + ".wav");
        // 16-bit mono at the mixer's 48 kHz (so loading converts no rate): the 8 s loop is 750 KiB.
        EXPECT_LT(std::filesystem::file_size(path), 800u * 1024u);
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

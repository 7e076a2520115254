/*
 * Runs the WAV reader on files assembled in memory by the WavBytes.h helpers and checks both the
 * decoded samples and the error text. The good and bad cases are tables: a loop writes each entry
 * into a scratch folder and reads it back through WavReader::ReadFile. The tests for non-finite
 * samples and a cut-off tail pass bytes straight to WavReader::Parse instead. Expected samples are
 * fractions with power-of-two denominators, which a float holds exactly, so whole vectors are
 * compared without a tolerance.
 */
#include "platform/audio/WavReader.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace th {
namespace {

using test::Bytes;
using test::Chunk;
using test::FmtBody;
using test::Riff;

// Takes each float's bit pattern through memcpy and lets PutU32 write it low byte first, so the
// data is little-endian on any host. For example, 0.25f has the bits 0x3E800000 and becomes 00 00
// 80 3E.
Bytes FloatBytes(std::initializer_list<float> i_Values) {
    Bytes b;
    for (float v : i_Values) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        test::PutU32(b, u);
    }
    return b;
}

// Expected holds interleaved samples, so its length is the number of whole frames times Channels.
struct GoodCase {
    const char* Name;
    Bytes File;
    int Channels;
    int Rate;
    std::vector<float> Expected;
};

TEST(WavReader, DecodesEachSupportedLayoutToKnownSamples) {
    const GoodCase cases[] = {
        {"pcm8_mono_22050",
         Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 8)), Chunk("data", {0x80, 0xC0, 0x00, 0xFF})}),
         1,
         22050,
         {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
        {"pcm16_stereo_48000",
         Riff({Chunk("fmt ", FmtBody(1, 2, 48000, 16)),
               Chunk("data", {0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0xC0})}),
         2,
         48000,
         {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f, -0.5f}},
        {"pcm24_mono_48000",
         Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 24)),
               Chunk("data", {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF})}),
         1,
         48000,
         {0.0f, 0.5f, -1.0f, -1.0f / 8388608.0f}},
        {"float32_stereo_22050",
         Riff({Chunk("fmt ", FmtBody(3, 2, 22050, 32)),
               Chunk("data", FloatBytes({0.25f, -0.75f, 1.5f, 0.0f}))}),
         2,
         22050,
         {0.25f, -0.75f, 1.5f, 0.0f}},
        {"extensible_pcm16_mono_48000",
         Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16, true)), Chunk("data", {0x00, 0x20, 0x00, 0xE0})}),
         1,
         48000,
         {0.25f, -0.25f}},
        // Metadata before the audio, an odd-sized chunk with its pad byte, and a partial last frame.
        {"chunks_padding_partial_frame",
         Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("fmt ", FmtBody(1, 2, 22050, 16)),
               Chunk("data", {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20})}),
         2,
         22050,
         {0.5f, -0.5f}},
    };
    test::TempDir dir;
    for (const GoodCase& c : cases) {
        // One loop covers the whole table, so the trace is what names the failing case.
        SCOPED_TRACE(c.Name);
        const WavReader::Pcm pcm =
            WavReader::ReadFile(test::WriteFile(dir, std::string(c.Name) + ".wav", c.File));
        EXPECT_EQ(pcm.Channels, c.Channels);
        EXPECT_EQ(pcm.SampleRate, c.Rate);
        EXPECT_EQ(pcm.Samples, c.Expected);
        // In the partial-frame case six data bytes at four bytes per frame give one frame; the two
        // spare bytes must add neither a sample nor a frame.
        EXPECT_EQ(pcm.FrameCount(), c.Expected.size() / std::size_t(c.Channels));
    }
}

// NaN never compares equal, not even to itself, so one left in the samples would fail this
// comparison whatever was expected. Infinity must become 0 as well, while the finite 0.5 before it
// stays.
TEST(WavReader, NonFiniteFloatSamplesReadAsSilence) {
    const Bytes file = Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 32)),
                             Chunk("data", FloatBytes({0.5f, std::numeric_limits<float>::quiet_NaN(),
                                                       std::numeric_limits<float>::infinity()}))});
    EXPECT_EQ(WavReader::Parse(file, "nan.wav").Samples, (std::vector<float>{0.5f, 0.0f, 0.0f}));
}

// Fault is a fragment looked for inside the error message, not the whole message.
struct BadCase {
    const char* Name;
    Bytes File;
    const char* Fault;
};

// Works because data is the last chunk: cutting three bytes from the end leaves five of its eight,
// the two numbers the expected message quotes.
Bytes TruncatedData() {
    Bytes b = Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("data", {1, 2, 3, 4, 5, 6, 7, 8})});
    b.resize(b.size() - 3); // the header still promises 8 bytes
    return b;
}

TEST(WavReader, MalformedFilesFailNamingTheFileAndTheFault) {
    const Bytes pcm16 = FmtBody(1, 1, 48000, 16);
    const BadCase cases[] = {
        {"empty", {}, "not a RIFF file"},
        {"rifx", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF file"},
        {"avi", Riff({Chunk("fmt ", pcm16)}, "AVI "), "not WAVE"},
        {"no_fmt", Riff({Chunk("data", {0, 0})}), "no fmt chunk"},
        {"no_data", Riff({Chunk("fmt ", pcm16)}), "no data chunk"},
        {"short_fmt", Riff({Chunk("fmt ", {1, 0, 1, 0, 0x80, 0xBB}), Chunk("data", {0, 0})}),
         "fmt chunk too short"},
        {"adpcm", Riff({Chunk("fmt ", FmtBody(2, 1, 48000, 4)), Chunk("data", {0, 0})}),
         "unsupported format tag 2"},
        {"pcm12", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 12)), Chunk("data", {0, 0})}),
         "unsupported format: 12-bit PCM"},
        {"float16", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 16)), Chunk("data", {0, 0})}),
         "unsupported format: 16-bit float"},
        {"six_channels", Riff({Chunk("fmt ", FmtBody(1, 6, 48000, 16)), Chunk("data", {0, 0})}),
         "unsupported channel count 6"},
        {"zero_rate", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), Chunk("data", {0, 0})}),
         "unsupported sample rate 0"},
        {"truncated_data", TruncatedData(), "truncated data chunk (header says 8 bytes, 5 present)"},
    };
    test::TempDir dir;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = test::WriteFile(dir, std::string(c.Name) + ".wav", c.File);
        try {
            WavReader::ReadFile(path);
            // Reached when ReadFile returns without throwing. The failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The message must carry the full path as well as the fault, so that a bad file can be
            // found from the error alone.
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.Fault), std::string::npos) << what;
        }
    }
    // Nothing is written under this name, so the failure comes from opening the file. Here the
    // whole message is compared, not a fragment.
    const auto missing = dir.Path() / "missing.wav";
    try {
        WavReader::ReadFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open file");
    }
}

TEST(WavReader, CutOffMetadataAfterTheAudioIsIgnored) {
    Bytes b = Riff(
        {Chunk("fmt ", FmtBody(1, 1, 48000, 16)), Chunk("data", {0x00, 0x40}), Chunk("LIST", {1, 2, 3, 4})});
    // Removes half of the four-byte LIST body. The data chunk before it is complete, so its one
    // sample, 0x4000 or 0.5, must still be returned, unlike a cut inside the data chunk, which is
    // an error.
    b.resize(b.size() - 2);
    EXPECT_EQ(WavReader::Parse(b, "tail.wav").Samples, (std::vector<float>{0.5f}));
}

} // namespace
} // namespace th

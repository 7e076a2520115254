// Decoding files made by the encoder, and files that are not playable videos.
#include "platform/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Base64.h"
#include "tests/platform/video/VideoFixtures.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {
using test::ColourIndexAt;

TEST(VideoDecoder, DecodesEveryFrameInOrderWithItsTimeThenRewinds) {
    test::TempDir dir;
    const auto file = dir / "solid.mp4";
    // Five frames at 4 per second last 0.25 s each, which gives the duration of 1.25 s and the
    // frame times 0, 0.25, 0.5, 0.75 and 1 expected below.
    test::MakeSolidVideo(file, 5, 4, 32, 16);
    VideoDecoder dec;
    ASSERT_TRUE(dec.Open(file)) << dec.Error();
    EXPECT_EQ(dec.Info().Width, 32);
    EXPECT_EQ(dec.Info().Height, 16);
    EXPECT_DOUBLE_EQ(dec.Info().FrameRate, 4);
    EXPECT_NEAR(dec.Info().Duration, 1.25, 1e-9);
    EXPECT_EQ(dec.Info().Codec, "mpeg4");
    std::vector<std::uint8_t> rgba(32 * 16 * 4);
    // The second pass shows that rewinding after the end restores both the first picture and its
    // time of zero.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            // Starting at -1 exposes an output that was never written; a start of 0 would match
            // the time of frame 0 by chance.
            double t = -1, d = -1;
            ASSERT_EQ(dec.DecodeNext(rgba.data(), t, d), VideoDecoder::eResult::Frame) << dec.Error();
            EXPECT_NEAR(t, i * 0.25, 1e-9);
            EXPECT_NEAR(d, 0.25, 1e-9);
            // Frame i was painted with colour i, so the colour found proves the order of the
            // frames and not just their number.
            EXPECT_EQ(ColourIndexAt(rgba, 32, 16, 8), i);
            EXPECT_EQ(rgba[3], 255);
        }
        double t = 0, d = 0;
        // Running out of frames is reported as its own result, distinct from a decoded frame.
        EXPECT_EQ(dec.DecodeNext(rgba.data(), t, d), VideoDecoder::eResult::End);
        ASSERT_TRUE(dec.Rewind()) << dec.Error();
    }
}

TEST(VideoDecoder, WritesExactlyThePixelsOfAFrameWhateverItsWidth) {
    // Row lengths that are not a multiple of the scaler's vector width (216 × 4 = 864 bytes).
    const std::pair<int, int> sizes[] = {{216, 384}, {34, 18}, {32, 32}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::TempDir dir;
        test::MakeSolidVideo(dir / "v.mp4", 2, 10, w, h);
        VideoDecoder dec;
        ASSERT_TRUE(dec.Open(dir / "v.mp4")) << dec.Error();
        // Widening before the multiplication keeps the product out of int arithmetic. For 216 x
        // 384 it comes to 331,776 bytes.
        const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        std::vector<std::uint8_t> buffer(bytes + 256, 0xab); // a guard band after the frame
        double t = 0, d = 0;
        ASSERT_EQ(dec.DecodeNext(buffer.data(), t, d), VideoDecoder::eResult::Frame);
        EXPECT_EQ(ColourIndexAt(buffer, w, w / 2, h / 2), 0);
        // All 256 bytes behind the frame must still hold the fill value; a row written past its
        // end on the last line would change some of them.
        EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(bytes), buffer.end(), 0xab), 256);
    }
}

TEST(VideoDecoder, RowZeroIsTheBottomOfThePicture) {
    test::TempDir dir;
    const auto file = dir / "halves.mp4";
    Image2D frame = test::SolidFrame(32, 32, test::k_FrameColours[0]);
    const Image2D blue = test::SolidFrame(32, 32, test::k_FrameColours[2]);
    // The copy covers 32 * 16 * 4 = 2048 bytes, the first half of the buffer. With row 0 at the
    // bottom, that makes the lower half blue and leaves the upper half red.
    std::copy(blue.Pixels.begin(), blue.Pixels.begin() + 32 * 16 * 4, frame.Pixels.begin()); // rows 0..15
    VideoEncoder enc;
    ASSERT_TRUE(enc.Open(file, {32, 32, 10, 2, 0})) << enc.Error();
    ASSERT_TRUE(enc.Write(frame) && enc.Finish()) << enc.Error();
    VideoDecoder dec;
    ASSERT_TRUE(dec.Open(file)) << dec.Error();
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    double t = 0, d = 0;
    ASSERT_EQ(dec.DecodeNext(rgba.data(), t, d), VideoDecoder::eResult::Frame);
    // Rows 2 and 29 lie well away from the colour border at row 16, where lossy coding may blend
    // the two.
    EXPECT_EQ(ColourIndexAt(rgba, 32, 16, 2), 2);  // bottom: blue
    EXPECT_EQ(ColourIndexAt(rgba, 32, 16, 29), 0); // top: red
}

TEST(VideoDecoder, FilesThatAreNotPlayableVideosFailNamingTheFile) {
    test::TempDir dir;
    const auto good = dir / "good.mp4";
    test::MakeSolidVideo(good, 48, 24, 64, 64);
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A sound file: a valid container with no video in it.
    std::string wav = "RIFF";
    // Appends a number in little-endian order, as RIFF files store it: 16 becomes the bytes 10 00
    // 00 00.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header plus 800 bytes of samples,
    // less 8, is 836.
    put32(36 + 800);
    wav += "WAVEfmt ";
    put32(16);
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end. The fields are format 1 (PCM) and one channel.
    wav += std::string("\x01\x00\x01\x00", 4);
    put32(8000);
    // Bytes per second: 8000 samples of 2 bytes each. The next fields repeat the 2 bytes per
    // sample and give 16 bits.
    put32(16000);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    put32(800);
    wav += std::string(800, '\0');
    struct Case {
        const char* Name;
        std::string Content; // written unless empty and Missing
        // Tells a file that does not exist from one that exists with no content; both have an
        // empty Content but expect different reasons.
        bool Missing;
        const char* Reason;
    };
    // The last two cases are cut from a good video. The first 64 bytes are still recognised as MP4
    // but hold no stream, while 70 percent of the file gets further and must be refused for its
    // missing end.
    const Case cases[] = {
        {"missing.mp4", "", true, "cannot be opened: No such file"},
        {"empty.mp4", "", false, "not an MP4 video"},
        {"notes.mp4", "this is a text file, not a video\n", false, "not an MP4 video"},
        {"sound.wav", wav, false, "not an MP4 video"},
        // A playlist that would have FFmpeg read another file: refused, not followed.
        {"playlist.mp4",
         "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + good.string() + "\n#EXT-X-ENDLIST\n", false,
         "not an MP4 video"},
        {"header-only.mp4", bytes.substr(0, 64), false, "no video stream"},
        {"cut.mp4", bytes.substr(0, bytes.size() * 7 / 10), false, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = dir / c.Name;
        // The stream is a temporary, so the content is flushed and the file closed before the
        // decoder opens it.
        if (!c.Missing) std::ofstream(file, std::ios::binary) << c.Content;
        VideoDecoder dec;
        EXPECT_FALSE(dec.Open(file));
        EXPECT_NE(dec.Error().find(file.string()), std::string::npos) << dec.Error();
        EXPECT_NE(dec.Error().find(c.Reason), std::string::npos) << dec.Error();
    }
}

TEST(VideoEncoder, H264FramesDecodeToTheirColoursAndTheSameFramesGiveTheSameBytes) {
    test::TempDir dir;
    // The lambda returns void because the ASSERT macros need that. A fatal failure leaves just the
    // lambda, and the test itself carries on.
    auto encode = [&](const std::filesystem::path& i_File) {
        VideoEncoder enc;
        ASSERT_TRUE(enc.Open(i_File, {64, 32, 8, 10, 0, eVideoCodec::H264})) << enc.Error();
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(
                enc.Write(test::SolidFrame(64, 32, test::k_FrameColours[static_cast<std::size_t>(i)])))
                << enc.Error();
        ASSERT_TRUE(enc.Finish()) << enc.Error();
    };
    encode(dir / "a.mp4");
    encode(dir / "b.mp4");
    auto bytes = [](const std::filesystem::path& i_File) {
        std::ifstream in(i_File, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Equal files mean that the output depends on the frames and options alone, with nothing such
    // as the time of encoding in it.
    EXPECT_EQ(bytes(dir / "a.mp4"), bytes(dir / "b.mp4"));
    VideoDecoder dec;
    ASSERT_TRUE(dec.Open(dir / "a.mp4")) << dec.Error();
    EXPECT_EQ(dec.Info().Codec, "h264");
    // Six frames at 8 per second: 6 / 8 = 0.75 s, with 0.125 s between frame times.
    EXPECT_NEAR(dec.Info().Duration, 0.75, 1e-9);
    std::vector<std::uint8_t> rgba(64 * 32 * 4);
    for (int i = 0; i < 6; ++i) {
        double t = -1, d = -1;
        ASSERT_EQ(dec.DecodeNext(rgba.data(), t, d), VideoDecoder::eResult::Frame) << dec.Error();
        EXPECT_NEAR(t, i * 0.125, 1e-9);
        EXPECT_EQ(ColourIndexAt(rgba, 64, 32, 16), i);
    }
}

// The shipped promotion videos are H.264 (what browsers decode) and play here to their end.
TEST(VideoDecoder, TheShippedPromotionVideosAreH264AndDecodeWhole) {
    test::TempDir dir;
    std::ifstream in(std::filesystem::path(TH_ASSETS_DIR) / "promo/videoad.base64.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> builtIn;
    ASSERT_TRUE(Base64::Decode(text, builtIn));
    // The decoder opens files by path, so the decoded bytes go to disk first and are then checked
    // in the same loop as the other two videos.
    std::ofstream(dir / "videoad.mp4", std::ios::binary)
        .write(reinterpret_cast<const char*>(builtIn.data()), static_cast<std::streamsize>(builtIn.size()));
    for (const std::filesystem::path& file :
         {std::filesystem::path(TH_ASSETS_DIR) / "promo/BinBash.mp4",
          std::filesystem::path(TH_ASSETS_DIR) / "promo/SudsSquad.mp4", dir / "videoad.mp4"}) {
        SCOPED_TRACE(file.string());
        VideoDecoder dec;
        ASSERT_TRUE(dec.Open(file)) << dec.Error();
        EXPECT_EQ(dec.Info().Codec, "h264");
        // The size is known only once the file is open, and the decoder writes width x height x 4
        // bytes into this buffer.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(dec.Info().Width) * dec.Info().Height * 4);
        long frames = 0;
        double t = 0, d = 0;
        // Declared outside the loop so that the result that ended it can be checked: a decoding
        // error also stops the loop, and must not pass for the end.
        VideoDecoder::eResult r;
        while ((r = dec.DecodeNext(rgba.data(), t, d)) == VideoDecoder::eResult::Frame) ++frames;
        EXPECT_EQ(r, VideoDecoder::eResult::End) << dec.Error();
        // The count the file declares has to match what was really decoded, so a video that stops
        // early is noticed.
        EXPECT_EQ(frames, dec.Info().FrameCount);
        EXPECT_GT(frames, 24);
    }
}

TEST(VideoEncoder, RefusesOddSizesAndFramesOfAnotherSize) {
    test::TempDir dir;
    // The same encoder is used for every attempt, so a refused Open or Write must leave it able to
    // open another file.
    VideoEncoder enc;
    EXPECT_FALSE(enc.Open(dir / "odd.mp4", {33, 32, 24, 5, 0}));
    EXPECT_NE(enc.Error().find("even"), std::string::npos);
    ASSERT_TRUE(enc.Open(dir / "ok.mp4", {32, 32, 24, 5, 0})) << enc.Error();
    EXPECT_FALSE(enc.Write(test::SolidFrame(16, 16, test::k_FrameColours[0])));
    // The message gives the size of the offending frame, not the 32 x 32 that was opened.
    EXPECT_NE(enc.Error().find("16x16"), std::string::npos);
    // Each codec's own quality range.
    EXPECT_FALSE(enc.Open(dir / "q.mp4", {32, 32, 24, 1, 0, eVideoCodec::Mpeg4Part2}));
    EXPECT_NE(enc.Error().find("quality out of range"), std::string::npos);
    // H.264 quality ends at 51, so 52 is just out of range, while 40 below is accepted. For the
    // MPEG-4 codec the value 1 is already too low.
    EXPECT_FALSE(enc.Open(dir / "q.mp4", {32, 32, 24, 52, 0, eVideoCodec::H264}));
    EXPECT_TRUE(enc.Open(dir / "q.mp4", {32, 32, 24, 40, 0, eVideoCodec::H264})) << enc.Error();
}

} // namespace
} // namespace th

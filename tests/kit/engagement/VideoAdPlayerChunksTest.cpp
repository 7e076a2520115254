// The promotion video carried as base64 text: the built-in video plays and loops, and the chunk
// tool's pieces.
#include "kit/engagement/VideoAdPlayerChunks.h"

#include "tests/kit/engagement/PromoVideoFixture.h"

namespace VelmoraSDKSlim::test {
namespace {

class VideoAdPlayerChunksTest : public PromoVideoFixture {
protected:
    VideoAdPlayerChunks* Chunks() {
        auto* chunks = m_Host->AddComponent<VideoAdPlayerChunks>();
        chunks->VideoPlayer = m_Player;
        return chunks;
    }
    std::vector<std::string> Pieces() const {
        std::vector<std::string> out;
        for (int n = 0; std::filesystem::exists(m_Dir / ("part_" + std::to_string(n) + ".txt")); ++n)
            out.push_back(Read(m_Dir / ("part_" + std::to_string(n) + ".txt")));
        return out;
    }
};

TEST_F(VideoAdPlayerChunksTest, TheBuiltInVideoPreparesPlaysLoopsAndItsFramesChange) {
    VideoAdPlayerChunks* chunks = Chunks();
    EXPECT_EQ(chunks->base64video, BuiltInText());
    m_Player->IsLooping = true;
    m_Host->SetActive(true);
    Step(); // written, prepared and played in the first frame
    ASSERT_TRUE(std::filesystem::exists(m_Dir / "videoad.mp4"));
    EXPECT_EQ(m_Player->Url(), "file://" + (m_Dir / "videoad.mp4").string());
    ASSERT_TRUE(m_Player->IsPrepared()) << m_Player->LastError();
    ASSERT_TRUE(m_Player->IsPlaying());
    const double length = m_Player->Info().Duration;
    EXPECT_GT(length, 1.0);
    const std::vector<std::uint8_t> first = m_Player->Texture()->Pixels;
    for (int i = 0; i < 60; ++i) Step(); // one second later
    EXPECT_GT(m_Player->FrameIndex(), 0);
    EXPECT_NE(m_Player->Texture()->Pixels, first);
    for (int i = 0; i < static_cast<int>(length * 60); ++i) Step();
    EXPECT_EQ(m_Player->LoopCount(), 1);
    EXPECT_TRUE(m_Player->IsPlaying());
}

TEST_F(VideoAdPlayerChunksTest, TextThatIsNotBase64WritesNoFile) {
    VideoAdPlayerChunks* chunks = Chunks();
    chunks->base64video = "this is not base64!";
    m_Host->SetActive(true);
    Step();
    EXPECT_EQ(FilesInDataFolder(), 0u);
    EXPECT_FALSE(m_Player->IsPrepared());
    EXPECT_TRUE(m_Player->Url().empty());
}

TEST_F(VideoAdPlayerChunksTest, ChunksFollowTheSizeAndStopAtFivePieces) {
    VideoAdPlayerChunks* chunks = Chunks();
    const std::string video = chunks->base64video;
    ASSERT_GT(video.size(), 7000u);
    chunks->CreateBase64Chunks(); // the built-in video is shorter than 600000 characters: no piece
    EXPECT_TRUE(Pieces().empty());
    const int piece = static_cast<int>(video.size() * 2 / 7);
    const auto k = static_cast<std::size_t>(piece);
    struct Case {
        std::string Text;
        int Size;
        std::vector<std::size_t> Lengths;
    };
    const Case cases[] = {
        {"abc", 4, {}},                                  // shorter than a piece
        {"", 1, {}},                                     // nothing to cut
        {"abcdef", 0, {}},                               // no such size
        {"abcdef", 3, {3, 3}},                           // no empty last piece
        {"abcdefg", 3, {3, 3, 1}},                       // the rest forms the last piece
        {std::string(22, 'x'), 4, {4, 4, 4, 4, 4}},      // five at the most; the rest is dropped
        {video, piece, {k, k, k, video.size() - 3 * k}}, // the built-in video in three and a half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Text.size()) + " in " + std::to_string(c.Size));
        for (auto& e : std::filesystem::directory_iterator(m_Dir.Path())) std::filesystem::remove(e.path());
        chunks->ConvertToStringChunks(c.Text, c.Size);
        const std::vector<std::string> pieces = Pieces();
        std::vector<std::size_t> lengths;
        std::string joined;
        for (const std::string& p : pieces) {
            lengths.push_back(p.size());
            joined += p;
        }
        EXPECT_EQ(lengths, c.Lengths);
        EXPECT_EQ(joined, c.Text.substr(0, joined.size()));
        EXPECT_EQ(FilesInDataFolder(), pieces.size());
    }
}

} // namespace
} // namespace VelmoraSDKSlim::test

// The downloaded promotion video, from a server on the loopback interface: a good base64 body
// plays; every failure writes no file and leaves the player as it was.
#include "kit/engagement/VideoAdPlayer.h"

#include <fstream>
#include <map>

#include "tests/kit/engagement/PromoVideoFixture.h"
#include "tests/support/LoopbackServer.h"

namespace VelmoraSDKSlim::test {
namespace {
using th::test::LoopbackServer;

// Runs one complete promotion download per call of Download, then reads the outcome from three
// places: the files in the data folder, the player's URL and prepared state, and the active flag
// of the screen object. Each test scripts a loopback server and passes one of its URLs to
// Download, which steps the engine before and after the wait. Results are therefore read after
// Download returns, when the routine has already handled the answer.
class VideoAdPlayerTest : public PromoVideoFixture {
protected:
    // The 20 second wait is longer than the default request timeout of 10, so a request that runs
    // into its own limit still ends inside the wait. EXPECT is used because gtest's ASSERT macros
    // need a function that returns void.
    VideoAdPlayer* Download(const std::string& i_Url, float i_Timeout = 10) {
        auto* ad = m_Host->AddComponent<VideoAdPlayer>();
        ad->VideoPlayer = m_Player;
        // The URL itself is plain text; it is the body behind it that is base64.
        ad->VideoAdUrlBase64 = i_Url;
        ad->RequestTimeoutSeconds = i_Timeout;
        // Activation comes after the fields are set, so the component never starts with an empty
        // URL or without its player.
        m_Host->SetActive(true);
        Step(); // starts the fetch
        EXPECT_TRUE(ad->WaitForDownload(std::chrono::seconds(20)));
        Step(); // the routine takes the answer
        Step(); // and the player plays what was prepared
        return ad;
    }
};

TEST_F(VideoAdPlayerTest, AGoodBase64BodyIsWrittenToTheDataFolderAndPlays) {
    const std::string text = BuiltInText();
    ASSERT_FALSE(text.empty());
    LoopbackServer server({{"/promo.txt", LoopbackServer::Response(200, text)}});
    VideoAdPlayer* ad = Download(server.Url("/promo.txt"));
    const std::filesystem::path file = m_Dir / "VideoAd.mp4";
    EXPECT_EQ(ad->VideoFile(), file);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(m_Player->Url(), "file://" + file.string());
    EXPECT_TRUE(m_Player->IsPrepared()) << m_Player->LastError();
    EXPECT_TRUE(m_Player->IsPlaying());
    EXPECT_TRUE(m_Screen->ActiveSelf()); // the first child shows the video
    // A count of one also shows that no temporary file was left beside the video.
    EXPECT_EQ(FilesInDataFolder(), 1u);
}

TEST_F(VideoAdPlayerTest, FailuresWriteNoFileAndLeaveThePlayerUntouched) {
    LoopbackServer server({{"/missing.txt", LoopbackServer::Response(404, "no such promo")},
                           {"/html.txt", LoopbackServer::Response(200, "<html>maintenance</html>")},
                           {"/slow.txt", ""}}); // never answers
    struct Case {
        const char* Name;
        std::string Url;
        float Timeout;
    };
    // Each case stops at a different stage: a bad status, no connection, a 200 whose body does not
    // decode, and no answer at all. The last uses 0.3 seconds so that the test does not sit
    // through the usual 10.
    const Case cases[] = {{"HTTP 404", server.Url("/missing.txt"), 10},
                          {"connection refused", LoopbackServer::RefusedUrl("/promo.txt"), 10},
                          {"not base64", server.Url("/html.txt"), 10},
                          {"timed out", server.Url("/slow.txt"), 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first round finds nothing to destroy. Later rounds must lose the previous component,
        // or activating the host would bring two of them to life.
        if (auto* old = m_Host->GetComponent<VideoAdPlayer>()) m_Engine.DestroyImmediate(old);
        m_Host->SetActive(false);
        // A recognisable earlier URL tells an untouched player from one that was cleared or given
        // the new file.
        m_Player->SetUrl("file:///earlier/promo.mp4");
        Download(c.Url, c.Timeout);
        EXPECT_EQ(FilesInDataFolder(), 0u);
        EXPECT_EQ(m_Player->Url(), "file:///earlier/promo.mp4");
        EXPECT_FALSE(m_Player->IsPrepared());
        EXPECT_FALSE(m_Screen->ActiveSelf());
    }
}

TEST_F(VideoAdPlayerTest, Base64OfAFileThatIsNotAVideoIsRefusedAndItsFileRemoved) {
    LoopbackServer server(
        {{"/promo.txt", LoopbackServer::Response(200, "bm90IGEgdmlkZW8=")}}); // "not a video"
    testing::internal::CaptureStderr();
    m_Player->SetUrl("file:///earlier/promo.mp4");
    Download(server.Url("/promo.txt"));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::filesystem::path file = m_Dir / "VideoAd.mp4";
    EXPECT_EQ(FilesInDataFolder(), 0u) << "the refused file is left behind";
    EXPECT_EQ(m_Player->Url(), "file:///earlier/promo.mp4");
    EXPECT_FALSE(m_Player->IsPrepared());
    EXPECT_FALSE(m_Screen->ActiveSelf());
    EXPECT_NE(err.find("is refused and its file removed: "), std::string::npos) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
}

// The body is decoded and written by the download's worker: the file is in place before the main
// thread has run a frame since the answer came.
TEST_F(VideoAdPlayerTest, TheDownloadIsDecodedAndWrittenOffTheMainThread) {
    LoopbackServer server({{"/promo.txt", LoopbackServer::Response(200, BuiltInText())}});
    auto* ad = m_Host->AddComponent<VideoAdPlayer>();
    ad->VideoPlayer = m_Player;
    ad->VideoAdUrlBase64 = server.Url("/promo.txt");
    m_Host->SetActive(true);
    Step();
    ASSERT_TRUE(ad->WaitForDownload(std::chrono::seconds(20)));
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "VideoAd.mp4"));
    EXPECT_EQ(m_Player->Url(), "") << "the player is set on the main thread";
    Step();
    Step();
    EXPECT_TRUE(m_Player->IsPlaying()) << m_Player->LastError();
}

// A link planted under the video's name is refused: it stays, and so does what it names.
TEST_F(VideoAdPlayerTest, ALinkPlantedUnderTheVideosNameIsLeftAsItIs) {
    th::test::TempDir elsewhere;
    std::ofstream(elsewhere / "target") << "not the game's";
    std::filesystem::create_symlink(elsewhere / "target", m_Dir / "VideoAd.mp4");
    LoopbackServer server({{"/promo.txt", LoopbackServer::Response(200, BuiltInText())}});
    testing::internal::CaptureStderr();
    Download(server.Url("/promo.txt"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_symlink(m_Dir / "VideoAd.mp4"));
    EXPECT_EQ(Read(elsewhere / "target"), "not the game's");
    EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
    EXPECT_FALSE(m_Player->IsPrepared());
}

} // namespace
} // namespace VelmoraSDKSlim::test

// The video player on the engine's fake clock: which frame shows when, looping, pausing, stopping,
// the texture it fills, and files it cannot play.
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "tests/platform/video/VideoFixtures.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {
using test::ColourIndexAt;

constexpr float k_Step = 1.f / 8; // exact in binary: clock sums land on frame times exactly

// Holds a player with a four-frame video whose colours tell which frame is showing, and counts its
// loop and error events. Playback does not start by itself, and the player waits for its decoder,
// so results depend only on the steps a test takes.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        test::MakeSolidVideo(m_Dir / "four.mp4", 4, 4); // one second, a new colour every 0.25 s
        player = engine.CreateObject("Video")->AddComponent<VideoPlayer>();
        player->PlayOnAwake = false;
        player->WaitForDecoder = true;
        player->SetUrl("file://" + (m_Dir / "four.mp4").string());
        player->LoopPointReached.AddLambda([this] { ++loopPoints; });
        player->ErrorReceived.AddLambda([this](const std::string&) { ++errors; });
    }
    // Gives -2 when there is no texture, which keeps it apart from the -1 for a colour that
    // matches none. The sampled point needs a picture larger than 16 pixels each way.
    int ShownColour() const {
        return player->Texture() ? ColourIndexAt(player->Texture()->Pixels, player->Texture()->Width, 16, 16)
                                 : -2;
    }

    // Declared before the engine and so destroyed after it: the folder outlives the player that
    // reads from it.
    test::TempDir m_Dir;
    Engine engine;
    VideoPlayer* player = nullptr;
    int loopPoints = 0;
    int errors = 0;
};

TEST_F(VideoPlayerTest, TheFrameShownFollowsTheClockAndLoops) {
    player->IsLooping = true;
    player->Play();
    ASSERT_TRUE(player->IsPrepared());
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 0);
    EXPECT_EQ(ShownColour(), 0);
    // Twenty steps are 2.5 seconds, two and a half rounds of the video. Two steps make a frame and
    // eight a round: at step 9 the frame is 9 / 2 % 4 = 0 and the loop count 9 / 8 = 1.
    for (int step = 1; step <= 20; ++step) {
        engine.Step(k_Step);
        SCOPED_TRACE(step);
        EXPECT_EQ(player->FrameIndex(), (step / 2) % 4);
        EXPECT_EQ(ShownColour(), (step / 2) % 4);
        EXPECT_EQ(player->LoopCount(), step / 8);
        EXPECT_EQ(loopPoints, step / 8);
        EXPECT_DOUBLE_EQ(player->Time(), ((step / 2) % 4) * 0.25);
    }
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AVideoThatDoesNotLoopStopsAtItsEndAndPlayStartsItOver) {
    player->Play();
    // Seven steps reach 0.875 s, inside the last frame, which starts at 0.75 s.
    for (int step = 1; step <= 7; ++step) engine.Step(k_Step);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 3);
    engine.Step(k_Step); // 1.0 s: the last frame has shown its 0.25 s
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(loopPoints, 1);
    // Further steps after the end must neither change the frame nor raise the event again.
    for (int step = 0; step < 4; ++step) engine.Step(k_Step);
    EXPECT_EQ(player->FrameIndex(), 3);
    EXPECT_EQ(loopPoints, 1);
    // After the end, Play starts from frame 0, whereas after a pause it goes on from where it
    // stood.
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 0);
    engine.Step(k_Step);
    engine.Step(k_Step);
    EXPECT_EQ(player->FrameIndex(), 1);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndStopReleasesTheVideo) {
    player->IsLooping = true;
    player->Play();
    // Three steps are 0.375 s, in the middle of frame 1.
    for (int step = 0; step < 3; ++step) engine.Step(k_Step);
    ASSERT_EQ(player->FrameIndex(), 1);
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    // Ten steps are 1.25 s. Had the clock kept running, the looping video would now be at 1.625 s
    // and show frame 2.
    for (int step = 0; step < 10; ++step) engine.Step(k_Step);
    EXPECT_EQ(player->FrameIndex(), 1);
    player->Play(); // resumes at 0.375 s
    engine.Step(k_Step);
    EXPECT_EQ(player->FrameIndex(), 2);
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 0);
    // A stopped player must not prepare itself again when a frame runs.
    engine.Step(k_Step);
    EXPECT_FALSE(player->IsPrepared());
}

TEST_F(VideoPlayerTest, PlaysOnTheRealClockWhileTheGameClockStands) {
    engine.GetTime().TimeScale = 0;
    player->Play();
    // Four steps are 0.5 s of real time, the start of frame 2, although the scaled game time has
    // not moved.
    for (int step = 0; step < 4; ++step) engine.Step(k_Step);
    EXPECT_EQ(player->FrameIndex(), 2);
}

TEST_F(VideoPlayerTest, TheTextureIsOneImageWhoseVersionChangesWithEachNewFrame) {
    auto* image = engine.CreateObject("Screen")->AddComponent<Image>();
    auto* mesh = engine.CreateObject("Billboard")->AddComponent<MeshRenderer>();
    player->TargetImage = image;
    player->TargetRenderer = mesh;
    player->IsLooping = true;
    // Stopping with no video loaded still updates the targets, so the image is switched off until
    // there is a picture.
    player->Stop();
    EXPECT_FALSE(image->Enabled()); // nothing to show yet
    player->Play();
    // Kept for the whole test to show that later frames are written into this same image.
    const std::shared_ptr<const Image2D> texture = player->Texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(image->Sprite, texture);
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(mesh->GetMaterial().Texture, texture);
    EXPECT_EQ(texture->Width, 32);
    // A copy, because the player overwrites the texture's pixels in place and a reference would
    // change along with them.
    const std::vector<std::uint8_t> first = texture->Pixels;
    std::uint32_t version = texture->Version;
    engine.Step(k_Step); // still frame 0
    // The version must stand still while the same frame shows, so that a change in it always means
    // new pixels.
    EXPECT_EQ(texture->Version, version);
    engine.Step(k_Step); // frame 1
    EXPECT_GT(texture->Version, version);
    EXPECT_NE(texture->Pixels, first);
    EXPECT_EQ(player->Texture(), texture);
}

TEST_F(VideoPlayerTest, PreparesInTheBackgroundAndIsPreparedInALaterFrame) {
    // Must be off before Prepare, or the call would wait for the worker and the player would be
    // prepared at once.
    player->WaitForDecoder = false;
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared()); // only a frame hands the decoded video over
    player->WaitForDecoder = true;      // lets this frame wait for the worker instead of a sleep
    engine.Step(k_Step);
    EXPECT_TRUE(player->IsPrepared());
    // Preparing alone does not start playback.
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    player->PlayOnAwake = true;
    // Switching the object off and on again makes the player go through being enabled, this time
    // with PlayOnAwake set.
    player->GetGameObject().SetActive(false);
    EXPECT_FALSE(player->IsPrepared());
    player->GetGameObject().SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    player->GetGameObject().SetActive(false);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ANewSourceWhilePlayingPlaysTheNewVideoFromItsStart) {
    test::MakeSolidVideo(m_Dir / "other.mp4", 2, 4, 16, 16);
    player->Play();
    // Moves on to 0.5 s, frame 2, so that the index 0 below can only come from a restart.
    for (int step = 0; step < 4; ++step) engine.Step(k_Step);
    player->SetUrl((m_Dir / "other.mp4").string()); // a plain path works as well
    // No second Play is needed: a player that was playing goes on with the new source.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 0);
    EXPECT_EQ(player->Info().Width, 16);
    EXPECT_EQ(player->Texture()->Width, 16);
}

TEST_F(VideoPlayerTest, AClipIsAPathUnderTheAssetsFolder) {
    // The clip name is resolved against this root, so the temporary folder acts as the assets
    // folder.
    AssetDatabase::Of(engine).SetRoot(m_Dir.Path());
    player->SetClip("four.mp4");
    EXPECT_EQ(player->Source(), eVideoSource::VideoClip);
    player->Play();
    EXPECT_TRUE(player->IsPlaying()) << player->LastError();
}

TEST_F(VideoPlayerTest, SourcesThatCannotPlayLeaveItNotPreparedWithTheErrorOnStandardError) {
    std::ofstream(m_Dir / "notes.mp4") << "not a video";
    struct Case {
        const char* Url;
        const char* Needle;
    };
    // Must outlive the cases, since one of them keeps a pointer into this string.
    const std::string notes = (m_Dir / "notes.mp4").string();
    const Case cases[] = {{"", "no URL"},
                          {"http://127.0.0.1/promo.mp4", "only file URLs"},
                          {"file:///no/such/dir/promo.mp4", "/no/such/dir/promo.mp4"},
                          {"notes", notes.c_str()}};
    // Each source fails once inside Play, with the player waiting, and once through the background
    // worker; both ways must end in the same state.
    for (bool wait : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Url) + (wait ? " waiting" : " in the background"));
            player->WaitForDecoder = wait;
            // The counter runs on across the cases, so each one compares with its own starting
            // value.
            const int before = errors;
            // Capturing starts before the URL is set and ends after the step, because the error
            // may be printed during Play or in the next frame.
            testing::internal::CaptureStderr();
            // The path of the notes file is known only at run time, so its URL is put together
            // here.
            player->SetUrl(std::string(c.Url) == "notes" ? "file://" + notes : c.Url);
            player->Play();
            player->WaitForDecoder = true; // the background case: the next frame waits for the worker
            engine.Step(k_Step);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(player->IsPrepared());
            EXPECT_FALSE(player->IsPlaying());
            EXPECT_EQ(errors, before + 1);
            EXPECT_NE(player->LastError().find(c.Needle), std::string::npos) << player->LastError();
            EXPECT_NE(err.find(player->LastError()), std::string::npos) << err;
            engine.Step(k_Step);
            EXPECT_EQ(errors, before + 1); // reported once
        }
    }
}

} // namespace
} // namespace th

// A video on a HUD image, drawn by the renderer: the pixels on screen follow the video's frames.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/video/VideoPlayer.h"
#include "tests/integration/OffscreenUiScene.h"
#include "tests/platform/video/VideoFixtures.h"
#include "tests/support/HiddenGlWindow.h"
#include "tests/support/TempDir.h"

using namespace th;

// Plays a four-frame video on an image stretched over the whole canvas, stepping the engine by
// half a video frame at a time and reading the centre pixel after each step. The player writes to
// the image, the UI hands its draw list to the renderer, and the pixels read back show which frame
// arrived.
TEST(VideoOnScreen, TheHudImageShowsTheFrameOfTheVideoClock) {
    constexpr int k_W = 120, k_H = 200;
    std::string why;
    if (!test::HiddenGlWindow(k_W, k_H, why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::TempDir dir;
    test::MakeSolidVideo(dir / "four.mp4", 4, 4);
    test::OffscreenUiScene scene(k_W, k_H);
    Engine& e = scene.engine;
    Renderer& renderer = *scene.renderer;
    GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* screenObj = e.CreateObject("Video", canvas);
    auto* rect = screenObj->AddComponent<RectTransform>();
    rect->AnchorMin = {0, 0};
    rect->AnchorMax = {1, 1};
    rect->SizeDelta = {0, 0};
    auto* image = screenObj->AddComponent<Image>();
    auto* player = screenObj->AddComponent<VideoPlayer>();
    player->PlayOnAwake = false;
    player->WaitForDecoder = true;
    // Ten steps of 1/8 s last 1.25 s but the four frames only 1 s, so the last steps need the
    // loop.
    player->IsLooping = true;
    player->TargetImage = image;
    player->SetUrl((dir / "four.mp4").string());
    player->Play();
    int uploads = 0;
    for (int step = 0; step < 10; ++step) {
        e.Step(1.f / 8);
        uploads += renderer.LastStats().TextureUploads;
        const Image2D shot = renderer.ReadPixels();
        // The clock has advanced step + 1 eighths by now, two per video frame: step 0 gives 1 / 2
        // = 0, step 1 gives frame 1, and step 7 gives 4 % 4 = 0, the wrap to the start.
        EXPECT_EQ(test::ColourIndexAt(shot.Pixels, shot.Width, k_W / 2, k_H / 2), ((step + 1) / 2) % 4)
            << step;
    }
    EXPECT_EQ(uploads, 6); // the first frame, then one upload per new video frame (0.25 s apart)
}

// Pictures of play for docs/, made by scripts/make-pictures.sh: runs only when TH_PICTURE_DIR names
// the folder to write to, and needs an OpenGL context (the offscreen video driver gives one).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/support/PlayedGame.h"

using namespace th;
using namespace th::test;

namespace {
constexpr int k_PictureMinute = 60 * 60;

std::string PictureDir() {
    const char* dir = std::getenv("TH_PICTURE_DIR");
    return dir ? dir : "";
}
} // namespace

// Level 1 twice: dragging the body to the dumpster, then with the hose in hand and part of the
// blood washed away.
TEST(Pictures, DraggingAndWashing) {
    const std::string dir = PictureDir();
    if (dir.empty()) GTEST_SKIP() << "set TH_PICTURE_DIR to make the pictures";
    PlayedGame g(1, /*i_Rendered=*/true);
    if (!g.Session().Windowed()) GTEST_SKIP() << "no OpenGL context";
    g.Tap(g.Centre());
    DeadBody* body = g.Find<DeadBody>();
    ASSERT_TRUE(g.SteerUntil([&] { return body->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingBody(); }, k_PictureMinute));
    Dumpster* dumpster = g.Find<Dumpster>();
    for (int i = 0; i < 45; ++i) g.Push(dumpster->GetTransform().Position() - g.PlayerPosition());
    ASSERT_TRUE(g.Session().SavePng(dir + "/dragging.png"));
    ASSERT_TRUE(g.SteerUntil([&] { return PlayedGame::TriggerCentre(dumpster->GetGameObject()); },
                             [&] { return g.Game().DeadBodiesDisposed == 1; }, k_PictureMinute));
    WaterHydrant* hydrant = g.Find<WaterHydrant>();
    ASSERT_TRUE(g.SteerUntil([&] { return hydrant->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingWaterHoe(); }, k_PictureMinute));
    g.Wash(100);
    ASSERT_TRUE(g.Session().SavePng(dir + "/washing.png"));
}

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
    ASSERT_TRUE(g.SteerTo([&] { return body->GetTransform().Position(); }, 0.5f, k_PictureMinute,
                          [&] { return g.Player().IsHoldingBody(); }));
    Dumpster* dumpster = g.Find<Dumpster>();
    for (int i = 0; i < 45; ++i) g.Push(dumpster->GetTransform().Position() - g.PlayerPosition());
    ASSERT_TRUE(g.Session().SavePng(dir + "/dragging.png"));
    ASSERT_TRUE(g.SteerTo([&] { return PlayedGame::TriggerCentre(dumpster->GetGameObject()); }, 0.3f,
                          k_PictureMinute, [&] { return g.Game().DeadBodiesDisposed == 1; }));
    WaterHydrant* hydrant = g.Find<WaterHydrant>();
    ASSERT_TRUE(g.SteerTo([&] { return hydrant->GetTransform().Position(); }, 0.3f, k_PictureMinute,
                          [&] { return g.Player().IsHoldingWaterHoe(); }));
    g.Wash(100);
    ASSERT_TRUE(g.Session().SavePng(dir + "/washing.png"));
}

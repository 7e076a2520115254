// Every shipped level passes the level check, and the check names what is wrong in a broken one;
// the levels' bombs keep what they throw in the room.
#include <gtest/gtest.h>

#include "game/config/GameConfig.h"
#include "game/explosives/Bomb.h"
#include "tests/game/support/LevelCheck.h"
#include "tests/game/support/PlayedGame.h"
#include "tests/support/LogCapture.h"

using namespace th;
using namespace th::test;

namespace {
std::string Lines(const std::vector<std::string>& i_Faults) {
    std::string s;
    for (const auto& f : i_Faults) s += "\n  " + f;
    return s;
}
} // namespace

TEST(LevelCheck, EveryShippedLevelPasses) {
    int levels = 0;
    for (int n = 1;; ++n) {
        LogCapture log;
        PlayedGame g(n);
        const GameConfig& config = *GameConfig::Instance();
        levels = int(config.Levels.Levels.size());
        ASSERT_GE(levels, 3);
        ASSERT_TRUE(g.Game().CurrentLevelInstance) << "level " << n << " did not load";
        EXPECT_EQ(g.Game().CurrentLevelIndex, n - 1);
        const std::vector<std::string> faults =
            CheckLevel(*g.Game().CurrentLevelInstance, config.GamePlay.BloodToFloorRatio);
        EXPECT_TRUE(faults.empty()) << Lines(faults);
        // It reads 0 % washed at the start, and the bodies counted themselves in.
        g.Frames(70);
        EXPECT_EQ(g.BloodText(), "0%") << "level " << n;
        EXPECT_EQ(g.BodiesText(), "0/" + std::to_string(g.FindAll<DeadBody>().size())) << "level " << n;
        EXPECT_FALSE(log.Has(eLogLevel::Error, {""})) << "level " << n << " logged an error";
        if (n == levels) break;
    }
}

TEST(LevelCheck, NamesWhatIsWrong) {
    PlayedGame g(1);
    GameObject& level = *g.Game().CurrentLevelInstance;
    PlayerController& player = g.Player();
    Dumpster* point = g.Find<Dumpster>();
    DeadBody* body = g.Find<DeadBody>();
    ASSERT_TRUE(CheckLevel(level, 0.03f).empty());

    // Extra blood beyond the share, a second body the one point cannot take, an unnamed arrow,
    // a hydrant without its hose, and a cleaner without his broom.
    g.Find<ColorCounter>()->Watched()->PaintDisc(point->GetTransform().Position() + Vector3(0, 0, -3), 0.8f,
                                                 g.Find<ColorCounter>()->Color);
    player.ThrowPointArrowsHolder->Child(0)->SetName("Arrow Elsewhere");
    g.Find<WaterHydrant>()->RopeTemplate.Reset();
    player.BroomStick.Reset();
    body->GetGameObject().SetTag("Untagged");
    body->GetGameObject().GetTransform().SetPosition({40, 0.2f, 0});

    const std::string all = Lines(CheckLevel(level, 0.03f));
    for (const char* expected :
         {"of BloodToFloorRatio's share", "arrow 0 is 'Arrow Elsewhere', not 'Arrow Dumpster'",
          "RopeTemplate is not set", "PlayerController.BroomStick is not set", "is not tagged \"DeadBody\"",
          "is outside the room"})
        EXPECT_NE(all.find(expected), std::string::npos) << "missing '" << expected << "' in" << all;
}

// Every bomb of the shipped levels throws what it names (bodies' parts, crates, barrels) well away,
// and keeps all of it on the room's floor: nothing flies over a wall or sinks through the floor.
TEST(LevelCheck, BombsThrowWhatTheyNameAndKeepItInTheRoom) {
    int bombs = 0;
    for (int n = 1;; ++n) {
        PlayedGame g(n);
        const int levels = int(GameConfig::Instance()->Levels.Levels.size());
        const PaintSurface* floor = g.Find<ColorCounter>()->Watched();
        std::vector<std::pair<Rigidbody*, Vector3>> thrown;
        float last = 0;
        for (Bomb* b : g.FindAll<Bomb>()) {
            ++bombs;
            last = std::max(last, b->ExplodeDelay);
            EXPECT_FALSE(b->RigidBodies.empty()) << "level " << n << ": a bomb that throws nothing";
            for (const auto& r : b->RigidBodies) {
                ASSERT_TRUE(r) << "level " << n << ": a bomb names a body that is not there";
                thrown.emplace_back(r.Get(), r->Position());
            }
        }
        if (!thrown.empty()) g.Frames(int((last + 3) * 60));
        for (auto [body, from] : thrown) {
            const Vector3 at = body->Position();
            const std::string what =
                "level " + std::to_string(n) + ": '" + body->GetGameObject().Path() + "'";
            EXPECT_GT(glm::distance(Vector3(at.x, 0, at.z), Vector3(from.x, 0, from.z)), 0.5f)
                << what << " stayed put";
            const Vector2 t = floor->WorldToTexel(at);
            EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x <= float(floor->TexWidth()) &&
                        t.y <= float(floor->TexHeight()))
                << what << " left the room: at (" << at.x << ", " << at.z << ")";
            EXPECT_GT(at.y, -0.1f) << what << " went through the floor";
        }
        if (n == levels) break;
    }
    EXPECT_GE(bombs, 2);
}

// The camera keeps the play in view: the bot plays every shipped level, frame by frame, with the
// banner up and without it, and in every frame the projected bounds of the cleaner, the
// bodies left, the disposal points with room left, the hydrant and the exit (once shown) lie inside
// the play area (the screen less the top HUD and the banner), the cleaner in its middle part, and
// on the start screen no line of its text covers him.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/bodies/RubbishTruck.h"
#include "game/camera/CameraFraming.h"
#include "game/camera/ObjectBounds.h"
#include "game/config/GameConfig.h"
#include "game/exit/ExitPoint.h"
#include "game/flow/GameManager.h"
#include "game/hose/WaterHydrant.h"
#include "game/hud/PlayArea.h"
#include "game/hud/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/storage/StorageManager.h"
#include "kit/ads/AdsManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/support/ScreenRects.h"
#include "tests/support/TempDir.h"

namespace {

using th::UiRect;
using th::Vector2;
using th::test::Inside;
using th::test::Overlap;
using th::test::RectText;

// Half a pixel: a corner exactly on the play area's edge is in.
constexpr float k_Slack = 0.5f;

bool Projected(const th::Camera& i_Camera, const WorldBox& i_Box, UiRect& o_Rect) {
    Vector2 lo(1e30f), hi(-1e30f);
    for (const th::Vector3& c : i_Box.Corners()) {
        const th::Vector3 s = i_Camera.WorldToScreenPoint(c);
        if (s.z <= 0) return false;
        lo = glm::min(lo, Vector2(s));
        hi = glm::max(hi, Vector2(s));
    }
    o_Rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

struct Watched {
    std::string Failure;
    long Frames = 0;       // frames with a level in play checked
    long BannerFrames = 0; // of them, frames with the banner up
    int Completed = 0, Levels = 0;
};

class Watcher {
public:
    explicit Watcher(th::Engine& i_Engine) : m_Engine(i_Engine) {}

    void Check(Watched& io_Out) {
        if (!io_Out.Failure.empty()) return;
        const GameManager* flow = GameManager::Instance();
        const th::GameObject* level = flow ? flow->CurrentLevelInstance.Get() : nullptr;
        const th::Camera* camera = th::Camera::Main(m_Engine);
        if (!level || !camera) return;
        const PlayerController* player = level->GetComponentInChildren<PlayerController>(true);
        if (!player) return;
        const UiRect area = m_Area.Rect(m_Engine);
        ++io_Out.Frames;
        if (m_Area.BannerTop(m_Engine) > 0) ++io_Out.BannerFrames;
        const std::string where = level->Name() + " frame " + std::to_string(m_Engine.GetTime().FrameCount);
        auto expectIn = [&](const th::GameObject& i_O, const char* i_What) {
            if (!io_Out.Failure.empty()) return;
            const WorldBox box = MeshBoundsOf(i_O);
            UiRect r;
            if (box.Empty()) return;
            if (!Projected(*camera, box, r) || !Inside(r, area, k_Slack))
                io_Out.Failure = where + ": " + i_What + " '" + i_O.Name() + "' at " + RectText(r) +
                                 " is not inside the play area " + RectText(area);
        };
        expectIn(player->GetGameObject(), "the cleaner");
        for (const DeadBody* b : level->GetComponentsInChildren<DeadBody>(true))
            if (!b->IsThrownAway) expectIn(*b->GetGameObject().Parent(), "the body");
        for (const Dumpster* d : level->GetComponentsInChildren<Dumpster>(true)) {
            if (d->IsClosed) continue;
            expectIn(d->GetGameObject(), "the disposal point");
            if (d->PushableCar) expectIn(d->PushableCar->GetGameObject(), "the disposal point's car");
            if (d->RubbishTruck) expectIn(d->RubbishTruck->GetGameObject(), "the disposal point's truck");
        }
        if (const WaterHydrant* h = level->GetComponentInChildren<WaterHydrant>(true))
            expectIn(h->GetGameObject(), "the hydrant");
        if (const ExitPoint* e = level->GetComponentInChildren<ExitPoint>(true))
            if (e->GetGameObject().ActiveInHierarchy()) expectIn(e->GetGameObject(), "the exit");
        if (!io_Out.Failure.empty()) return;

        // The cleaner's middle in the middle part of the play area (its edges' margins aside).
        const WorldBox cleaner = MeshBoundsOf(player->GetGameObject());
        const th::Vector3 mid = camera->WorldToScreenPoint((cleaner.Min + cleaner.Max) * 0.5f);
        const float k = CameraFraming::k_Middle * (1 - 2 * CameraFraming::k_Margin) + 0.02f;
        const Vector2 c = area.Center(), half = area.Size() * 0.5f * k;
        if (std::abs(mid.x - c.x) > half.x + k_Slack || std::abs(mid.y - c.y) > half.y + k_Slack)
            io_Out.Failure = where + ": the cleaner's middle at (" + std::to_string(mid.x) + ", " +
                             std::to_string(mid.y) + ") is out of the play area's middle part around " +
                             RectText(area);

        // On the start screen, no line of text over him.
        const UIManager* hud = UIManager::Instance();
        if (io_Out.Failure.empty() && hud && hud->StartScreenCanvas &&
            hud->StartScreenCanvas->ActiveInHierarchy()) {
            UiRect him;
            Projected(*camera, cleaner, him);
            for (const th::Text* t : hud->StartScreenCanvas->GetComponentsInChildren<th::Text>()) {
                const UiRect r = t->GetGameObject().GetComponent<th::RectTransform>()->ScreenRect();
                if (Overlap(r, him))
                    io_Out.Failure = where + ": the start screen's '" + t->GetText() + "' at " + RectText(r) +
                                     " covers the cleaner at " + RectText(him);
            }
        }
    }

private:
    th::Engine& m_Engine;
    PlayArea m_Area;
};

struct ScreenShape {
    int Width = 0, Height = 0; // 0: the default window's
    float Dpi = 0;
    th::ScreenInsets Safe;
};

/// i_Levels 0: every shipped level.
Watched PlayEveryLevel(bool i_Banner, const ScreenShape& i_Shape = {}, int i_Levels = 0) {
    th::test::TempDir dir;
    AppOptions o;
    o.Headless = true;
    o.Autoplay = true;
    o.Level = 1;
    o.DataDir = (dir / "data").string();
    o.Width = i_Shape.Width, o.Height = i_Shape.Height, o.Dpi = i_Shape.Dpi, o.SafeArea = i_Shape.Safe;
    o.AdsSettings = th::AdNetworkSettings::Parse("fill=1,latency=0.2,autoclose=1");
    GameSession game(o);
    Watched out;
    VelmoraSDKSlim::AdsManager* ads = nullptr;
    const GameConfig* config = GameConfig::Instance();
    if (!config) {
        out.Failure = "no game configuration";
        return out;
    }
    out.Levels = i_Levels > 0 ? i_Levels : int(config->Levels.Levels.size());
    AutoplayRun run(game.Engine(), AutoplaySettings{out.Levels, 300});
    Watcher watch(game.Engine());
    for (long f = 0; f < 60L * 60 * 20 && !run.Done() && run.Failure().empty() && out.Failure.empty(); ++f) {
        if (!ads && (ads = game.Engine().FindObjectOfType<VelmoraSDKSlim::AdsManager>()))
            ads->AutoShowBanner = i_Banner; // read once the remote settings have come
        run.BeforeFrame();
        game.Frame();
        run.AfterFrame();
        watch.Check(out);
    }
    if (out.Failure.empty()) out.Failure = run.Failure();
    out.Completed = int(run.Reports().size());
    game.Quit();
    return out;
}

} // namespace

TEST(Framing, EveryLevelStaysInThePlayAreaWithTheBanner) {
    const Watched out = PlayEveryLevel(true);
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, out.Levels);
    EXPECT_GT(out.BannerFrames, out.Frames / 2) << "the banner was up in too few frames to tell";
}

TEST(Framing, EveryLevelStaysInThePlayAreaWithoutTheBanner) {
    const Watched out = PlayEveryLevel(false);
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, out.Levels);
    EXPECT_EQ(out.BannerFrames, 0);
}

// A tall phone with a notch and a home bar: the play area is what its safe area leaves. The first
// three levels (a dumpster, the truck outside the dock, a car): the shape, not the levels, is new.
TEST(Framing, TheFirstLevelsStayInThePlayAreaOnATallPhone) {
    const Watched out = PlayEveryLevel(true, {1125, 2436, 458, {132, 102, 0, 0}}, 3);
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, out.Levels);
    EXPECT_GT(out.BannerFrames, out.Frames / 2);
}

// The bot's choices from hand-made snapshots, seen as the touches it leaves in the input system:
// the screens' taps, where it steers (and which way while dragging a body), the action button when
// the game waits for a press, the thumb's moves in the Drag scheme, and a level it gives up on.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

using th::Vector2;
using th::Vector3;

namespace {

// A walled 12 x 12 room with the cleaner in the middle, on the in-game screen.
GameSnapshot Room() {
    GameSnapshot s;
    s.ScreenWidth = 540, s.ScreenHeight = 960;
    s.CurrentLevel = 1;
    s.Screen = eBotScreen::InGame;
    s.TouchPoint = {270, 300};
    s.TouchRadius = 200;
    s.Player.Present = true;
    s.Player.Position = {0, 0.02f, 0};
    // Adds an upright box obstacle from its lowest corner i_A to its highest corner i_B. The
    // Vector2 values are world x and z, and the hull lists the corners in order around the
    // outline.
    auto wall = [&](Vector2 i_A, Vector2 i_B) {
        th::NavObstacle o;
        o.Hull = {i_A, {i_B.x, i_A.y}, i_B, {i_A.x, i_B.y}};
        o.MinY = 0, o.MaxY = 1.1f;
        s.Obstacles.push_back(o);
    };
    // The walls are 0.3 thick with inner faces at 6 and -6, which gives the 12 x 12 floor. They
    // overlap at the corners, so no gap is left to path through.
    wall({-6.3f, 6.f}, {6.3f, 6.3f});
    wall({-6.3f, -6.3f}, {6.3f, -6.f});
    wall({6.f, -6.3f}, {6.3f, 6.3f});
    wall({-6.3f, -6.3f}, {-6.f, 6.3f});
    s.ObstaclesVersion = 1;
    return s;
}

// The room with one body lying at i_At.
GameSnapshot RoomWithBody(Vector3 i_At) {
    GameSnapshot s = Room();
    GameSnapshot::Body body;
    body.Position = i_At;
    s.Bodies = {body};
    return s;
}

// An engine with real input and a bot that touches it through the injector. Members are built in
// the order written and each needs the ones above it, so that order must stay. A fresh rig per
// case keeps pauses and touches from carrying over.
struct BotRig {
    th::Engine e;
    th::Screen& screen = e.AddSystem<th::Screen>();
    th::Input& input = e.AddSystem<th::Input>(&e);
    th::InputInjector thumb{input};
    AutoplayBot bot{thumb};

    // Thinks on the snapshot and steps one frame, so the touch shows in the sampled input.
    const th::InputFrame& Run(GameSnapshot& io_S) {
        // Thinking comes before the step because the step samples the touches. Frame and GameTime
        // then advance by 1/60 s, so waits that count game time can run out. Read the returned
        // frame before calling Run again, as it refers to the input system's own data.
        bot.Think(io_S);
        e.Step(1.f / 60);
        ++io_S.Frame;
        io_S.GameTime += 1.0 / 60;
        return input.Sampled();
    }
};

// The vector must not be zero, since it is divided by its length.
Vector2 Unit(Vector2 i_V) { return i_V / glm::length(i_V); }

} // namespace

TEST(AutoplayBot, TapsEachScreensButtonAndNothingElse) {
    struct Case {
        eBotScreen Screen;
        // Points to the snapshot member that holds this screen's button, so one loop can fill a
        // different rectangle per case.
        BotRect GameSnapshot::*Tap;
        const char* Activity;
    } cases[] = {
        {eBotScreen::Start, &GameSnapshot::StartTap, "tapping the start screen"},
        {eBotScreen::Completed, &GameSnapshot::ContinueTap, "tapping continue"},
        {eBotScreen::Failed, &GameSnapshot::RestartTap, "tapping restart"},
    };
    for (const Case& c : cases) {
        BotRig rig;
        GameSnapshot s = Room();
        s.Screen = c.Screen;
        s.*c.Tap = {{100, 200}, {300, 260}};
        const th::InputFrame& f = rig.Run(s);
        EXPECT_TRUE(f.Pressed && f.Released && !f.Held) << c.Activity << ": a whole tap in one frame";
        // The middle of the button: (100 + 300) / 2 and (200 + 260) / 2.
        EXPECT_EQ(f.Position, Vector2(200, 230)) << c.Activity;
        EXPECT_EQ(rig.bot.Activity(), c.Activity);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(rig.Run(s).Pressed) << c.Activity << ": one tap, then a pause";
    }
}

TEST(AutoplayBot, ClosesAWindowOverTheScreenAndWaitsWhileItHasNoCloseButton) {
    BotRig rig;
    GameSnapshot s = Room();
    s.Screen = eBotScreen::Start;
    s.StartTap = {{100, 200}, {300, 260}};
    // The start button is set as well, so any press in the next 30 frames would mean the bot
    // tapped through the window.
    s.Covering = "Managers/AdsManager/AdsCanvas/InterstitialPreview/Root";
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(rig.Run(s).Pressed) << "nothing to tap yet, frame " << i;
    EXPECT_EQ(rig.bot.Activity(),
              "waiting: the window 'Managers/AdsManager/AdsCanvas/InterstitialPreview/Root' "
              "covers the screen and has no close button");
    s.CoveringClose = {{480, 900}, {520, 940}};
    const th::InputFrame& f = rig.Run(s);
    EXPECT_TRUE(f.Pressed && f.Released);
    EXPECT_EQ(f.Position, Vector2(500, 920));
    s.Covering.clear();
    s.CoveringClose = {};
    bool tapped = false;
    // The bot pauses after a tap, so the start tap may come at any of the next 20 frames, a third
    // of a second.
    for (int i = 0; i < 20 && !tapped; ++i) tapped = rig.Run(s).Pressed;
    EXPECT_TRUE(tapped);
    EXPECT_EQ(rig.input.Sampled().Position, Vector2(200, 230)) << "then the start tap";
}

TEST(AutoplayBot, SteersToTheNearestOpenDisposalPointAndAwayFromItWithoutTheReverseSwitch) {
    for (bool reverse : {true, false}) {
        BotRig rig;
        GameSnapshot s = Room();
        s.Player.HoldingBody = true;
        s.ReverseInputWhenHoldingBody = reverse;
        GameSnapshot::Disposal closed, open;
        // The closed point is 1 away and the open one 5 away, so a choice by distance alone would
        // pick the wrong one.
        closed.Position = {1, 0, 0}, closed.Closed = true, closed.Capacity = 0;
        open.Position = {-4, 0, 3}, open.Capacity = 1, open.Radius = 1;
        s.Disposals = {closed, open};
        rig.Run(s); // the thumb goes down
        const th::InputFrame& f = rig.Run(s);
        ASSERT_TRUE(f.Held);
        EXPECT_EQ(rig.bot.Activity(), "carrying a body to the disposal point at (-4.0, 0, 3.0)");
        const Vector2 stick = Unit(f.Position - s.TouchPoint);
        const Vector2 toPoint = Unit(Vector2(-4, 3));
        // The dot product of two unit vectors is 1 for the same direction and -1 for the opposite.
        // The point lies toward (-0.8, 0.6), so without the switch the stick must show (0.8,
        // -0.6).
        EXPECT_NEAR(glm::dot(stick, toPoint), reverse ? 1.f : -1.f, 1e-3f)
            << "screen x, y is world x, z; without the switch the cleaner walks away from the stick";
    }
}

TEST(AutoplayBot, TapsTheActionButtonWhenItOffersWhatTheBotWants) {
    BotRig rig;
    GameSnapshot s = RoomWithBody({1, 0.15f, 0});
    // With automatic picking off, standing near the body is not enough: the bot has to press Hold.
    s.AutoPickBodies = false;
    s.Player.NearBody = true;
    s.ActionButton = {{400, 100}, {500, 160}};
    s.ActionLabel = "Release"; // not what it wants: it keeps walking
    // Only a press and release in the same frame counts as a button tap; the thumb going down to
    // steer is a press alone and is allowed. Run is evaluated first, so both flags come from the
    // same frame.
    EXPECT_FALSE(rig.Run(s).Pressed && rig.input.Sampled().Released);
    s.ActionLabel = "Hold";
    const th::InputFrame& f = rig.Run(s);
    EXPECT_TRUE(f.Pressed && f.Released);
    EXPECT_EQ(f.Position, Vector2(450, 130));
    EXPECT_EQ(rig.bot.Activity(), "going to the body at (1.0, 0, 0.0)");
}

TEST(AutoplayBot, DragSchemeThumbKeepsMovingAndGoesDownAgainWhenOutOfRoom) {
    BotRig rig;
    GameSnapshot s = RoomWithBody({5, 0.15f, 0}); // straight along +x: the thumb moves right
    s.InputMethod = 1;
    s.TouchRadius = 60;
    Vector2 last = rig.Run(s).Position;
    // The first Run above already put the thumb down, so the count starts at 1.
    int downs = 1, moves = 0;
    for (int i = 0; i < 40; ++i) {
        const th::InputFrame& f = rig.Run(s);
        if (f.Pressed) ++downs;
        // Frames with a fresh press are left out, because there the thumb jumps back and x may
        // drop.
        if (f.Held && !f.Pressed) {
            EXPECT_GT(f.Position.x, last.x) << "frame " << i;
            EXPECT_NEAR(f.Position.y, last.y, 0.5f);
            ++moves;
        }
        EXPECT_LE(glm::length(f.Position - s.TouchPoint), s.TouchRadius) << "frame " << i;
        last = f.Position;
    }
    // More than 2 means that the thumb was put down again at least twice within the 40 frames.
    EXPECT_GT(downs, 2) << "the thumb went down again behind the touch point";
    EXPECT_GT(moves, 20);
}

TEST(AutoplayBot, GivesUpOnABodyItHasNoPathToNamingIt) {
    BotRig rig;
    GameSnapshot s = RoomWithBody({4, 0.15f, 2.5f});
    th::NavObstacle box; // a closed pen around the body
    // Four overlapping walls close off x 2 to 6 and z 0.5 to 4.5. The body is at the centre, (4,
    // 2.5), and the cleaner at the origin is outside.
    for (auto [a, b] : {std::pair<Vector2, Vector2>{{2, 0.5f}, {6, 0.8f}},
                        {{2, 4.2f}, {6, 4.5f}},
                        {{2, 0.5f}, {2.3f, 4.5f}},
                        {{5.7f, 0.5f}, {6, 4.5f}}}) {
        box.Hull = {a, {b.x, a.y}, b, {a.x, b.y}};
        box.MinY = 0, box.MaxY = 1;
        s.Obstacles.push_back(box);
    }
    // The first 30 frames, half a second, must pass without a failure; the loop below allows two
    // more seconds for it to appear.
    for (int i = 0; i < 30 && rig.bot.Failure().empty(); ++i) rig.Run(s);
    EXPECT_TRUE(rig.bot.Failure().empty()) << "not before it had time to look";
    for (int i = 0; i < 120 && rig.bot.Failure().empty(); ++i) rig.Run(s);
    EXPECT_EQ(rig.bot.Failure(), "no path to the body at (4.0, 0, 2.5)");
    EXPECT_FALSE(rig.Run(s).Held) << "a bot that gave up lets go";
    // The pen stays in the snapshot, but the new level number and the empty body list leave
    // nothing unreachable to fail on.
    s.CurrentLevel = 2;
    s.Bodies.clear();
    rig.Run(s);
    EXPECT_TRUE(rig.bot.Failure().empty()) << "a new level is a new try";
}

namespace {
th::NavObstacle Block(Vector2 i_Min, Vector2 i_Max, float i_Height = 1.f) {
    th::NavObstacle o;
    o.Hull = {i_Min, {i_Max.x, i_Min.y}, i_Max, {i_Min.x, i_Max.y}};
    o.MinY = 0, o.MaxY = i_Height;
    return o;
}

// The cleaner with the hose out, the water landing i_Reach ahead of him.
void WithHose(GameSnapshot& io_S, Vector2 i_At, Vector2 i_Facing, float i_Reach) {
    io_S.Player.HoldingHose = true;
    io_S.Player.Position = {i_At.x, 0.02f, i_At.y};
    io_S.Player.Forward = {i_Facing.x, 0, i_Facing.y};
    io_S.Spraying = true;
    const Vector2 lands = i_At + Unit(i_Facing) * i_Reach;
    io_S.SprayPoint = {lands.x, 0, lands.y};
}
} // namespace

// Blood at his feet: the water lands ahead, so the bot steps back to come at it. Furniture stands
// straight behind him and every eighth of the way round, so it steps back through a gap, to
// floor it has a way to, and washes on (it once tried those eight places only, and gave the
// level up on the last of them).
TEST(AutoplayBot, StepsBackFromBloodAtItsFeetThroughAGapWhereFurnitureStandsRound) {
    BotRig rig;
    GameSnapshot s = Room();
    const Vector2 blood{0, -1}, away{0, 1};
    const float reach = 1.5f, back = reach + 0.6f;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        const Vector2 at = blood + back * Vector2(std::sin(a), std::cos(a));
        s.Obstacles.push_back(Block(at - 0.2f, at + 0.2f)); // potted plants
    }
    WithHose(s, blood + away * 0.8f, -away, reach);
    s.Blood = {{blood, 30}};
    for (int i = 0; i < 240; ++i) rig.Run(s);
    EXPECT_EQ(rig.bot.Failure(), "");
    EXPECT_EQ(rig.bot.Activity(), "washing the blood at (0.0, 0, -1.0) (0 % clean)");
}

// Blood inside a closed pen: the bot leaves it for the blood it can get at, and when that is all
// washed, waits as out of reach (the level's time limit names a game that can't be finished)
// instead of giving up the level.
TEST(AutoplayBot, LeavesBloodItCannotGetNearForOtherBloodAndNeverGivesUpTheLevelOverIt) {
    BotRig rig;
    GameSnapshot s = Room();
    for (const th::NavObstacle& o : {Block({0.5f, 0.5f}, {5.5f, 0.8f}), Block({0.5f, 5.2f}, {5.5f, 5.5f}),
                                     Block({0.5f, 0.5f}, {0.8f, 5.5f}), Block({5.2f, 0.5f}, {5.5f, 5.5f})})
        s.Obstacles.push_back(o);
    WithHose(s, {-1, 2}, {0, 1}, 1.5f);
    s.Blood = {{{3, 3}, 40}, {{-4, -4}, 40}};
    rig.Run(s);
    EXPECT_EQ(rig.bot.Activity(), "washing the blood at (3.0, 0, 3.0) (0 % clean)") << "the nearer one first";
    for (int i = 0; i < 180; ++i) rig.Run(s);
    EXPECT_EQ(rig.bot.Failure(), "");
    EXPECT_EQ(rig.bot.Activity(), "washing the blood at (-4.0, 0, -4.0) (0 % clean)");
    s.Blood.pop_back(); // washed
    for (int i = 0; i < 60; ++i) rig.Run(s);
    EXPECT_EQ(rig.bot.Failure(), "");
    EXPECT_EQ(rig.bot.Activity(), "washing the blood (0 % clean): the blood left is out of reach");
}

#pragma once
// What the bot may know of the game in one frame: plain values copied out of the game by the
// observer (game/autoplay), so the bot holds no pointer into the game and cannot act on it. Screen
// points are pixels with the origin at the bottom-left; world points are metres.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavObstacle.h"

/// A screen rectangle in pixels; empty (not shown) when Max is not above Min.
struct BotRect {
    th::Vector2 Min{0, 0}, Max{0, 0};
    bool Shown() const { return Max.x > Min.x && Max.y > Min.y; }
    th::Vector2 Center() const { return (Min + Max) * 0.5f; }
};

/// Which of the HUD's screens is up.
enum class eBotScreen { None, Start, InGame, Failed, Completed };

/// A place the cleaner walks into: the centre of its trigger on the floor and the radius of the
/// largest circle that fits inside the trigger's outline.
struct BotPlace {
    th::Vector3 Position{0, 0, 0};
    float Radius = 0.5f;
};

struct GameSnapshot {
    long Frame = 0;
    double GameTime = 0;
    int ScreenWidth = 0, ScreenHeight = 0;
    /// The level being played (storage's current level).
    int CurrentLevel = 0;

    // ----- the HUD -------------------------------------------------------------------------------
    eBotScreen Screen = eBotScreen::None;
    /// The taps of the start, completed and failed screens (shown with their screen).
    BotRect StartTap, ContinueTap, RestartTap;
    /// A window over the screen's tap (a promotion, a popup, a test ad): its name, and the button
    /// that closes it (not shown when the window has none, or none yet).
    std::string Covering;
    BotRect CoveringClose;
    /// The action button while shown, and its label.
    BotRect ActionButton;
    std::string ActionLabel;
    /// Where a thumb can go down on the touch area clear of every button, and how far it may
    /// move from there while staying clear (pixels). Radius 0: no such place.
    th::Vector2 TouchPoint{0, 0};
    float TouchRadius = 0;
    /// The blood bar's whole percent and the clean flag it sets.
    int BloodPercent = 0;
    bool CleaningComplete = false;
    int BodyCount = 0, BodiesDisposed = 0;

    // ----- the input settings --------------------------------------------------------------------
    /// 0 Joystick, 1 Drag.
    int InputMethod = 0;
    bool AutoPickBodies = true, AutoThrowBodies = true, AutoPickupHose = true;
    bool ReverseInputWhenHoldingBody = false;

    // ----- the level -----------------------------------------------------------------------------
    struct Cleaner {
        bool Present = false;
        th::Vector3 Position{0, 0, 0}, Forward{0, 0, 1}, Velocity{0, 0, 0};
        /// Radius of the cleaner's collider, metres.
        float Radius = 0.35f;
        bool HoldingBody = false, HoldingHose = false, HasLeft = false;
        bool NearBody = false, NearDumpster = false, NearWaterSource = false, NearExit = false;
    } Player;

    struct Body : BotPlace {
        bool ThrownAway = false, Held = false;
    };
    std::vector<Body> Bodies;

    struct Disposal : BotPlace {
        bool Closed = false;
        int Capacity = 0;
    };
    std::vector<Disposal> Disposals;

    bool HasHydrant = false;
    BotPlace Hydrant;
    /// The exit appears while the level counts as clean.
    bool HasExit = false, ExitShown = false;
    BotPlace Exit;

    /// Where the hose's water lands now (while the hose is held and its water reaches the floor).
    bool Spraying = false;
    th::Vector3 SprayPoint{0, 0, 0};

    /// Outlines of the level's fixed colliders (static, or on kinematic bodies).
    std::vector<th::NavObstacle> Obstacles;
    /// Outlines of what the cleaner pushes out of his way (objects tagged "Pushable": a car that
    /// took a body and rolls now).
    std::vector<th::NavObstacle> Pushables;
    /// Bumped whenever Obstacles or Pushables changed.
    int ObstaclesVersion = 0;

    /// The floor's remaining blood in square patches of BloodPatchSize metres: centre (world x, z)
    /// and blood texels left in it.
    struct BloodPatch {
        th::Vector2 Center{0, 0};
        int Texels = 0;
    };
    std::vector<BloodPatch> Blood;
    float BloodPatchSize = 0.5f;
};

#pragma once
// The bot that plays the game: each frame it reads a GameSnapshot and acts through its thumb (the
// input injection interface) only: taps the start and continue screens, walks to each body on a
// path planned over the level's fixed colliders, carries it to an open disposal point, takes the
// hose, sweeps the remaining blood until the HUD says the floor is clean, and leaves by the exit.
// Where an action waits for a press (the Auto switches off, or a trigger entered earlier), it
// taps the action button when its label offers that action. Deterministic: the same snapshots give
// the same touches. Main thread only.
#include <string>
#include <vector>

#include "game/bot/BotThumb.h"
#include "game/bot/GameSnapshot.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/PathPlanner.h"

struct BotSettings {
    /// Metres kept between the cleaner's centre and fixed colliders when planning; more while
    /// dragging a body, which swings wide behind it.
    float Clearance = 0.45f;
    float CarryClearance = 0.6f;
    float CellSize = 0.25f;
    /// Game seconds between path plans.
    float ReplanSeconds = 0.4f;
    /// Game seconds without any path before the bot gives up on the level.
    float NoPathSeconds = 1.5f;
    /// Game seconds without getting closer before the bot backs off and tries again.
    float StuckSeconds = 2.5f;
    /// Frames to leave a tap time to take effect before the next one.
    int TapPause = 12;
    /// Extra cost per metre of a path through something pushable (a car that took a body): the
    /// bot goes round it where it can and pushes it out of the way where it must.
    float PushCost = 8.f;
};

class AutoplayBot {
public:
    explicit AutoplayBot(th::InputInjector& i_Input, BotSettings i_Settings = {});

    /// Acts for the coming frame on what the snapshot shows.
    void Think(const GameSnapshot& i_S);

    /// What the bot is doing, for reports: "going to the body at (4.0, 0, 2.5)".
    const std::string& Activity() const { return m_Activity; }
    /// Set once the bot gives up on the level: "no path to the body at (4.0, 0, 2.5)". Cleared
    /// when the next level comes.
    const std::string& Failure() const { return m_Failure; }
    /// Paths planned so far (for the benchmarks).
    int PlanCount() const { return m_Plans; }
    /// Windows over the screen closed so far (their paths), in order.
    const std::vector<std::string>& ClosedWindows() const { return m_ClosedWindows; }
    /// Taps on the action button so far, by label ("Hold", "Throw", "Use", "Exit").
    int ActionTaps(const std::string& i_Label) const;

private:
    enum class eGoal { None, Body, Disposal, Hydrant, Blood, Exit };
    struct Goal {
        eGoal Kind = eGoal::None;
        int Index = -1;
        th::Vector2 Target{0, 0};
        /// The planner's goal disc.
        float Reach = 0.3f;
        /// Where to steer once the path is walked: into the trigger, or the water onto the blood.
        th::Vector2 Aim{0, 0};
        bool AimWithSpray = false;
        /// The action button label that carries the goal out when the game waits for a press.
        const char* Label = nullptr;
        /// "the body at (4.0, 0, 2.5)", and what the bot does about it.
        std::string Noun, What;
    };

    void NewLevel(const GameSnapshot& i_S);
    bool TapScreens(const GameSnapshot& i_S);
    Goal ChooseGoal(const GameSnapshot& i_S);
    Goal WashGoal(const GameSnapshot& i_S);
    bool FindStandOff(const GameSnapshot& i_S, th::Vector2 i_Patch, th::Vector2 i_Away, float i_Reach,
                      th::Vector2& o_At);
    void SkipPatch(double i_Now);
    void MoveTo(const GameSnapshot& i_S, const Goal& i_Goal);
    void SteerTowards(const GameSnapshot& i_S, th::Vector2 i_Point);
    void BackOff(const GameSnapshot& i_S);
    bool Plan(const GameSnapshot& i_S, const Goal& i_Goal);
    const th::NavGrid& Grid(const GameSnapshot& i_S);
    float PathLength(const GameSnapshot& i_S, th::Vector2 i_To, float i_Reach);
    void Tap(th::Vector2 i_Point, long i_Frame);

    BotThumb m_Thumb;
    BotSettings m_Settings;
    th::PathPlanner m_Planner;
    th::NavGrid m_Grid, m_CarryGrid;
    int m_GridVersion = -1;
    int m_Plans = 0;
    std::vector<std::string> m_ActionTaps;
    std::vector<std::string> m_ClosedWindows;

    int m_Level = -1;
    std::string m_Activity = "waiting for the game";
    std::string m_Failure;
    long m_TapFrame = -1000;

    // Path following.
    Goal m_Goal;
    std::vector<th::Vector2> m_Path;
    std::size_t m_PathIndex = 0;
    double m_PlannedAt = -1;
    double m_NoPathSince = -1;
    float m_BestDistance = 0;
    double m_BestAt = 0;
    double m_BackOffUntil = -1;
    th::Vector2 m_LastSteer{0, 1};
    int m_BackOffs = 0;

    // Washing: the patch aimed at, how much blood it had, and patches given up on for a while.
    th::Vector2 m_Patch{0, 0};
    bool m_HasPatch = false;
    int m_PatchTexels = 0;
    double m_PatchSince = 0, m_PatchChosenAt = 0;
    bool m_StandingOff = false;
    th::Vector2 m_StandOffPoint{0, 0};
    struct Skip {
        th::Vector2 Center;
        double Until;
    };
    std::vector<Skip> m_Skipped;
};

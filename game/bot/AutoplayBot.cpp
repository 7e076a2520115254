#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
// Stands for "no path" in length comparisons: a real length beats it.
constexpr float k_Inf = std::numeric_limits<float>::infinity();
// The spray's reach when the snapshot has none, metres ahead of the cleaner.
constexpr float k_DefaultSpray = 1.5f;

// Drops the height: the planning plane's y is the world's z.
th::Vector2 Flat(const th::Vector3& i_V) { return {i_V.x, i_V.z}; }

std::string At(th::Vector2 i_P) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, 0, %.1f)", double(i_P.x), double(i_P.y));
    return text;
}

// Counter-clockwise with x to the right and z up: (1, 0) turned by a quarter circle gives (0, 1).
th::Vector2 Rotate(th::Vector2 i_V, float i_Radians) {
    const float c = std::cos(i_Radians), s = std::sin(i_Radians);
    return {c * i_V.x - s * i_V.y, s * i_V.x + c * i_V.y};
}
} // namespace

AutoplayBot::AutoplayBot(th::InputInjector& i_Input, BotSettings i_Settings)
    : m_Thumb(i_Input), m_Settings(i_Settings) {}

// Resets what belongs to one level; the tap and window logs and the plan count run on. The emptied
// goal makes the first real one count as changed in MoveTo, which restarts its progress timers.
void AutoplayBot::NewLevel(const GameSnapshot& i_S) {
    m_Level = i_S.CurrentLevel;
    m_Failure.clear();
    m_Goal = {};
    m_Path.clear();
    m_PlannedAt = m_NoPathSince = m_BackOffUntil = -1;
    m_BackOffs = 0;
    m_HasPatch = false;
    m_Skipped.clear();
    // Forces a grid rebuild even if the new level reports the same obstacle version as the last.
    m_GridVersion = -1;
}

void AutoplayBot::Think(const GameSnapshot& i_S) {
    if (i_S.CurrentLevel != m_Level) NewLevel(i_S);
    // A failure is final for the level: only NewLevel clears it.
    if (!m_Failure.empty()) {
        m_Thumb.Lift();
        return;
    }
    // With a pause of 12, a tap in frame 100 silences the bot through frame 111. Tap sets the
    // frame this counts from.
    if (i_S.Frame - m_TapFrame < m_Settings.TapPause) return; // the last tap is still landing
    if (!i_S.Covering.empty()) { // a window over the screen: close it as a player would
        if (i_S.CoveringClose.Shown()) {
            m_Activity = "closing the window '" + i_S.Covering + "'";
            Tap(i_S.CoveringClose.Center(), i_S.Frame);
            m_ClosedWindows.push_back(i_S.Covering);
        } else {
            m_Activity =
                "waiting: the window '" + i_S.Covering + "' covers the screen and has no close button";
            m_Thumb.Lift();
        }
        return;
    }
    if (TapScreens(i_S)) return;
    if (!i_S.Player.Present || i_S.Player.HasLeft) {
        m_Thumb.Lift();
        m_Activity = i_S.Player.HasLeft ? "leaving by the exit" : "waiting for the cleaner";
        return;
    }
    const Goal goal = ChooseGoal(i_S);
    m_Activity = goal.What;
    if (goal.Kind == eGoal::None || !m_Failure.empty()) {
        m_Thumb.Lift();
        return;
    }
    // The game waits for a press here: the Auto switch is off, or the trigger was entered before.
    if (goal.Label && i_S.ActionButton.Shown() && i_S.ActionLabel == goal.Label) {
        // Returning right after the tap keeps MoveTo from steering with the same thumb in this
        // frame.
        Tap(i_S.ActionButton.Center(), i_S.Frame);
        m_ActionTaps.push_back(goal.Label);
        return;
    }
    MoveTo(i_S, goal);
}

int AutoplayBot::ActionTaps(const std::string& i_Label) const {
    return int(std::count(m_ActionTaps.begin(), m_ActionTaps.end(), i_Label));
}

void AutoplayBot::Tap(th::Vector2 i_Point, long i_Frame) {
    m_Thumb.Tap(i_Point);
    m_TapFrame = i_Frame;
}

// True means the frame is used up, even if there was nothing to tap yet; only the in-game screen
// lets Think go on to goals.
bool AutoplayBot::TapScreens(const GameSnapshot& i_S) {
    const BotRect* tap = nullptr;
    switch (i_S.Screen) {
        case eBotScreen::InGame: return false;
        case eBotScreen::Start: tap = &i_S.StartTap, m_Activity = "tapping the start screen"; break;
        case eBotScreen::Completed: tap = &i_S.ContinueTap, m_Activity = "tapping continue"; break;
        case eBotScreen::Failed: tap = &i_S.RestartTap, m_Activity = "tapping restart"; break;
        case eBotScreen::None: m_Activity = "waiting for the HUD"; break;
    }
    if (tap && tap->Shown())
        Tap(tap->Center(), i_S.Frame);
    else
        m_Thumb.Lift();
    return true;
}

// ----- goals ------------------------------------------------------------------------------------

const th::NavGrid& AutoplayBot::Grid(const GameSnapshot& i_S) {
    // Both grids are rebuilt together when the obstacle version changes, so picking up a body only
    // switches grids. Pushables are stamped here too: one that has moved is seen at its new place
    // only after the next version change.
    if (i_S.ObstaclesVersion != m_GridVersion) {
        m_GridVersion = i_S.ObstaclesVersion;
        auto build = [&](float i_Clearance) {
            th::NavGridDef def;
            def.CellSize = m_Settings.CellSize;
            // The height band is taken from where the cleaner stands at build time: on a floor at
            // 0, obstacles between 0.15 and 1.8 count.
            def.MinY = i_S.Player.Position.y + 0.15f; // what a walker does not step over
            def.MaxY = i_S.Player.Position.y + 1.8f;
            def.Clearance = i_Clearance;
            th::NavGrid grid = th::NavGrid::Build(i_S.Obstacles, def);
            for (const th::NavObstacle& o : i_S.Pushables)
                grid.StampSoft(o, i_Clearance, m_Settings.PushCost);
            return grid;
        };
        m_Grid = build(m_Settings.Clearance);
        m_CarryGrid = build(m_Settings.CarryClearance);
    }
    return i_S.Player.HoldingBody ? m_CarryGrid : m_Grid;
}

// Runs a full search just for the length, so comparing five places costs five plans.
float AutoplayBot::PathLength(const GameSnapshot& i_S, th::Vector2 i_To, float i_Reach) {
    th::NavPath path;
    ++m_Plans;
    return m_Planner.FindPath(Grid(i_S), Flat(i_S.Player.Position), i_To, i_Reach, path) ? path.Length
                                                                                         : k_Inf;
}

// The order of the branches is the order of play: a body in hand goes first, then the hose, then
// bodies on the floor, the hydrant and the exit. A goal of kind None makes Think lift the thumb
// and wait.
AutoplayBot::Goal AutoplayBot::ChooseGoal(const GameSnapshot& i_S) {
    const auto& p = i_S.Player;
    // Plan sets m_PlannedAt, so places are compared again at the same rhythm as paths are renewed.
    const bool rethink = m_PlannedAt < 0 || i_S.GameTime - m_PlannedAt >= m_Settings.ReplanSeconds;
    // Of several places, the nearest by path (kept between plans, so the choice does not flicker).
    auto pick = [&](eGoal i_Kind, const std::vector<const BotPlace*>& i_Places,
                    const std::vector<int>& i_Index) {
        // i_Places and i_Index run in parallel and must not be empty. The goal stores the
        // snapshot's index, not the position in the filtered list, so it still names the same
        // place when others drop out.
        int best = -1;
        // Between plans the earlier choice stands, provided it is still in the list; a disposal
        // point that has closed is not and is replaced at once.
        if (!rethink && m_Goal.Kind == i_Kind)
            for (std::size_t i = 0; i < i_Index.size(); ++i)
                if (i_Index[i] == m_Goal.Index) best = int(i);
        if (best < 0) {
            float bestLen = k_Inf;
            for (std::size_t i = 0; i < i_Places.size(); ++i) {
                const float len = PathLength(i_S, Flat(i_Places[i]->Position), i_Places[i]->Radius * 0.8f);
                // The first place is accepted even at infinite length, so best is valid when
                // nothing is reachable; giving up is left to Plan.
                if (best < 0 || len < bestLen) best = int(i), bestLen = len;
            }
        }
        Goal g;
        g.Kind = i_Kind;
        g.Index = i_Index[std::size_t(best)];
        g.Target = g.Aim = Flat(i_Places[std::size_t(best)]->Position);
        // Aims for well inside the trigger: a radius of 1 gives 0.8, while a radius of 0.1 is
        // raised to 0.2.
        g.Reach = std::max(0.2f, i_Places[std::size_t(best)]->Radius * 0.8f);
        return g;
    };

    if (p.HoldingBody) {
        std::vector<const BotPlace*> places;
        std::vector<int> index;
        for (std::size_t i = 0; i < i_S.Disposals.size(); ++i)
            if (!i_S.Disposals[i].Closed && i_S.Disposals[i].Capacity > 0)
                places.push_back(&i_S.Disposals[i]), index.push_back(int(i));
        if (places.empty()) {
            m_Failure = "no open disposal point for the body it carries";
            return {};
        }
        Goal g = pick(eGoal::Disposal, places, index);
        g.Label = "Throw";
        g.Noun = "the disposal point at " + At(g.Target);
        g.What = "carrying a body to " + g.Noun;
        return g;
    }
    // Goals chosen with the hose in hand carry no label, so Think walks them without pressing the
    // action button.
    if (p.HoldingHose) {
        if (i_S.HasExit && i_S.ExitShown) {
            Goal g = pick(eGoal::Exit, {&i_S.Exit}, {0});
            g.Noun = "the exit at " + At(g.Target);
            g.What = "going to " + g.Noun;
            return g;
        }
        return WashGoal(i_S);
    }
    std::vector<const BotPlace*> bodies;
    std::vector<int> index;
    for (std::size_t i = 0; i < i_S.Bodies.size(); ++i)
        if (!i_S.Bodies[i].ThrownAway && !i_S.Bodies[i].Held)
            bodies.push_back(&i_S.Bodies[i]), index.push_back(int(i));
    if (!bodies.empty()) {
        Goal g = pick(eGoal::Body, bodies, index);
        g.Label = "Hold";
        g.Noun = "the body at " + At(g.Target);
        g.What = "going to " + g.Noun;
        return g;
    }
    if (!i_S.CleaningComplete && i_S.HasHydrant) {
        Goal g = pick(eGoal::Hydrant, {&i_S.Hydrant}, {0});
        g.Label = "Use";
        g.Noun = "the hydrant at " + At(g.Target);
        g.What = "going to " + g.Noun;
        return g;
    }
    if (i_S.HasExit && i_S.ExitShown) {
        Goal g = pick(eGoal::Exit, {&i_S.Exit}, {0});
        g.Label = "Exit";
        g.Noun = "the exit at " + At(g.Target);
        g.What = "going to " + g.Noun;
        return g;
    }
    Goal wait;
    wait.What = i_S.CleaningComplete ? "waiting for the exit to appear"
                                     : "waiting: no hydrant to wash the floor with";
    return wait;
}

// The water lands ahead of the cleaner: steer so the landing point runs over the nearest patch of
// blood, and give a patch up for a while when the water cannot get at it.
AutoplayBot::Goal AutoplayBot::WashGoal(const GameSnapshot& i_S) {
    const th::Vector2 here = Flat(i_S.Player.Position);
    const th::Vector2 forward = glm::length(Flat(i_S.Player.Forward)) > 1e-4f
                                    ? glm::normalize(Flat(i_S.Player.Forward))
                                    : th::Vector2(0, 1);
    const th::Vector2 spray = i_S.Spraying ? Flat(i_S.SprayPoint) : here + forward * k_DefaultSpray;
    const float reach = std::clamp(glm::length(spray - here), 0.5f, 5.f);
    const double now = i_S.GameTime;
    std::erase_if(m_Skipped, [&](const Skip& i_K) { return i_K.Until <= now; });
    auto skipped = [&](th::Vector2 i_C) {
        return std::any_of(m_Skipped.begin(), m_Skipped.end(),
                           [&](const Skip& i_K) { return glm::length(i_K.Center - i_C) < 1e-3f; });
    };

    // A patch costs the water's way to it, more when the cleaner must turn round for it first.
    auto cost = [&](const GameSnapshot::BloodPatch& i_B) {
        const th::Vector2 to = i_B.Center - here;
        const float dist = glm::length(to);
        const bool ahead = dist > 0.7f * reach && glm::dot(to, forward) > 0.5f * dist;
        return glm::length(i_B.Center - spray) + (ahead ? 0.f : 2.5f) -
               std::min(1.f, float(i_B.Texels) / 64.f) * 0.3f;
    };
    const GameSnapshot::BloodPatch* current = nullptr;
    if (m_HasPatch)
        for (const auto& b : i_S.Blood)
            if (b.Texels > 0 && glm::length(b.Center - m_Patch) < 1e-3f) current = &b;
    if (current && current->Texels < m_PatchTexels) m_PatchTexels = current->Texels, m_PatchSince = now;
    if (current && now - m_PatchSince > 5.0) { // the water does not get there
        SkipPatch(now);
        current = nullptr;
    }
    if (!current || now - m_PatchChosenAt > 1.0) {
        const GameSnapshot::BloodPatch* best = nullptr;
        for (const auto& b : i_S.Blood)
            if (b.Texels > 0 && !skipped(b.Center) && (!best || cost(b) < cost(*best))) best = &b;
        // Another patch only when it is clearly cheaper, so the bot does not dither between two.
        if (best && (!current || cost(*best) < 0.6f * cost(*current) - 0.3f)) {
            current = best;
            m_Patch = current->Center, m_PatchTexels = current->Texels;
            m_PatchSince = m_PatchChosenAt = now;
            m_StandingOff = false;
        }
    }
    m_HasPatch = current != nullptr;

    Goal g;
    char clean[32];
    std::snprintf(clean, sizeof clean, " (%d %% clean)", i_S.BloodPercent);
    if (!current) {
        g.What = std::string("washing the blood") + clean +
                 (m_Skipped.empty() ? ": waiting for the blood bar" : ": the blood left is out of reach");
        return g;
    }
    // The water lands ahead: blood closer than that is washed by stepping back and coming at it.
    const float distance = glm::length(current->Center - here);
    if (!m_StandingOff && distance < 0.7f * reach) {
        const th::Vector2 away = distance > 1e-3f ? (here - current->Center) / distance : -forward;
        if (!FindStandOff(i_S, current->Center, away, reach, m_StandOffPoint)) {
            SkipPatch(now);
            g.What =
                "giving up on the blood at " + At(current->Center) + " for a while: no room to come at it";
            return g;
        }
        m_StandingOff = true;
    }
    g.Kind = eGoal::Blood;
    g.What = "washing the blood at " + At(current->Center) + clean;
    g.Noun = "the blood at " + At(current->Center);
    if (m_StandingOff && (glm::length(here - m_StandOffPoint) < 0.5f || distance > reach + 0.4f))
        m_StandingOff = false;
    if (m_StandingOff) {
        g.Target = g.Aim = m_StandOffPoint;
        g.Reach = 0.3f;
        return g;
    }
    g.Target = current->Center;
    g.Reach = reach * 1.2f;
    g.Aim = current->Center;
    g.AimWithSpray = true;
    return g;
}

// Where to come at a patch from: open floor the water's reach and a run-up away from it, a straight
// walk from there until the water is on it, and a path there from here; tried round from the side
// the cleaner is on, and with a shorter run-up where the room is tight.
bool AutoplayBot::FindStandOff(const GameSnapshot& i_S, th::Vector2 i_Patch, th::Vector2 i_Away,
                               float i_Reach, th::Vector2& o_At) {
    const th::NavGrid& grid = Grid(i_S);
    for (float runUp : {0.6f, 0.3f, 0.f})
        for (int k = 0; k < 16; ++k) {
            const th::Vector2 dir = Rotate(i_Away, float((k + 1) / 2) * (k % 2 ? 0.3927f : -0.3927f));
            const th::Vector2 at = i_Patch + dir * (i_Reach + runUp);
            if (grid.IsBlocked(grid.CellAt(at)) || !grid.LineOfSight(at, i_Patch + dir * (0.7f * i_Reach)))
                continue;
            if (PathLength(i_S, at, 0.3f) == k_Inf) continue;
            o_At = at;
            return true;
        }
    return false;
}

// Leaves the patch aimed at alone for a while: the water does not get there, or the cleaner not
// near enough.
void AutoplayBot::SkipPatch(double i_Now) {
    if (m_HasPatch) m_Skipped.push_back({m_Patch, i_Now + 20.0});
    m_HasPatch = m_StandingOff = false;
}

// ----- moving -----------------------------------------------------------------------------------

bool AutoplayBot::Plan(const GameSnapshot& i_S, const Goal& i_Goal) {
    const double now = i_S.GameTime;
    const th::Vector2 here = Flat(i_S.Player.Position);
    m_PlannedAt = now;
    ++m_Plans;
    th::NavPath path;
    if (m_Planner.FindPath(Grid(i_S), here, i_Goal.Target, i_Goal.Reach, path)) {
        m_Path = std::move(path.Points);
        m_PathIndex = std::min<std::size_t>(1, m_Path.size() - 1);
        m_NoPathSince = -1;
        return true;
    }
    if (m_NoPathSince < 0) m_NoPathSince = now;
    if (now - m_NoPathSince >= m_Settings.NoPathSeconds) {
        m_NoPathSince = -1;
        if (i_Goal.Kind == eGoal::Blood) { // other blood first; this patch again later
            SkipPatch(now);
            return false;
        }
        m_Failure = "no path to " + i_Goal.Noun;
        return false;
    }
    m_Path = {here, i_Goal.Target}; // meanwhile straight at it: a body may have pushed the cleaner aside
    m_PathIndex = 1;
    return true;
}

void AutoplayBot::MoveTo(const GameSnapshot& i_S, const Goal& i_Goal) {
    const double now = i_S.GameTime;
    const th::Vector2 here = Flat(i_S.Player.Position);
    // Blood goals share the index -1, so a new patch or a switch to standing off shows only
    // through the target's jump. The comparison is with the previous frame, so slow drift does not
    // count as a change.
    const bool changed = i_Goal.Kind != m_Goal.Kind || i_Goal.Index != m_Goal.Index ||
                         glm::length(i_Goal.Target - m_Goal.Target) > 0.3f;
    const float distance = glm::length(i_Goal.Aim - here);
    if (changed) {
        m_Path.clear();
        m_BestDistance = distance;
        m_BestAt = now;
        m_BackOffs = 0;
        m_NoPathSince = -1;
    }
    m_Goal = i_Goal;
    // Only gains of more than 0.25 count, so jitter against a wall does not pass for progress.
    if (distance < m_BestDistance - 0.25f) m_BestDistance = distance, m_BestAt = now;
    if (now < m_BackOffUntil) {
        BackOff(i_S);
        return;
    }
    // The cleared path forces a new plan after the 0.6 s of backing off. The infinite best
    // distance makes the next frame's distance count as progress, which gives the cleaner a fresh
    // StuckSeconds from where it is.
    if (now - m_BestAt > m_Settings.StuckSeconds &&
        i_Goal.Kind != eGoal::Blood) { // blood has its own way out
        m_BackOffUntil = now + 0.6;
        ++m_BackOffs;
        m_BestAt = now + 0.6;
        m_BestDistance = k_Inf;
        m_Path.clear();
        BackOff(i_S);
        return;
    }
    if (m_Path.empty() || now - m_PlannedAt >= m_Settings.ReplanSeconds) {
        if (!Plan(i_S, i_Goal)) {
            m_Thumb.Lift();
            return;
        }
    }
    while (m_PathIndex + 1 < m_Path.size() && glm::length(m_Path[m_PathIndex] - here) < 0.45f) ++m_PathIndex;
    // Near points have been skipped by now, but never the last, so the index is valid.
    th::Vector2 target = m_Path[m_PathIndex];
    const bool walked = m_PathIndex + 1 >= m_Path.size() && glm::length(target - here) < 0.45f;
    if (walked || m_Path.size() == 1) {
        // The path ends at the rim of the goal disc, so the last stretch heads for the aim itself.
        // With the aim at (4, 0) and water landing 1.5 along +x, the cleaner heads for (2.5, 0).
        target = i_Goal.Aim;
        // Steering the water's landing point: head for the spot that puts the water on the aim.
        if (i_Goal.AimWithSpray && i_S.Spraying) target = i_Goal.Aim - (Flat(i_S.SprayPoint) - here);
    }
    SteerTowards(i_S, target);
}

// Turns away from where the cleaner got stuck, to one side and then the other.
void AutoplayBot::BackOff(const GameSnapshot& i_S) {
    // Reverses the last direction and swings it by about 69 degrees; the count's parity picks the
    // side. Stuck while walking along +z, the first back-off goes roughly to (0.93, -0.36).
    const th::Vector2 away = Rotate(-m_LastSteer, (m_BackOffs % 2 ? 1.f : -1.f) * 1.2f);
    const th::Vector2 keep = m_LastSteer;
    SteerTowards(i_S, Flat(i_S.Player.Position) + away);
    m_LastSteer = keep; // the back-off turns from where the cleaner was going, every frame of it
}

void AutoplayBot::SteerTowards(const GameSnapshot& i_S, th::Vector2 i_Point) {
    th::Vector2 d = i_Point - Flat(i_S.Player.Position);
    // Remembers the wanted walking direction before the flip below, so BackOff works in world
    // terms with or without a body. A zero step keeps the old direction, and the thumb lifts for
    // it.
    if (glm::length(d) > 1e-4f) m_LastSteer = glm::normalize(d);
    // Dragging a body without the reverse switch, the cleaner walks away from the stick.
    if (i_S.Player.HoldingBody && !i_S.ReverseInputWhenHoldingBody) d = -d;
    m_Thumb.Steer(i_S, d); // world +x is screen right, world +z screen up
}

/*
 * Copies the running game's state into one reused snapshot, so the bot can decide from plain data.
 * Observe drives everything: it fills in the clock, screen and settings, finds the level's pieces
 * when the level changes, then reads the HUD, the player, the obstacles and the blood. That order
 * matters, because the blood step needs the counter found by the HUD step and the hose and spray
 * state found by the player step. Costly work is cached or spread out: cover raycasts by real
 * time, obstacles and blood by game time.
 */
#include "game/autoplay/GameObserver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/config/GameConfig.h"
#include "game/exit/ExitPoint.h"
#include "game/flow/GameManager.h"
#include "game/hose/WaterHydrant.h"
#include "game/hud/TouchArea.h"
#include "game/hud/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/storage/StorageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/nav/NavObstacles.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/WaterPainter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

bool Shown(const th::Ref<th::GameObject>& i_O) { return i_O && i_O->ActiveInHierarchy(); }

// A missing or hidden object, or one without a RectTransform, gives a default rectangle; users of
// the result test Shown() before they tap.
BotRect RectOf(const th::GameObject* i_O) {
    BotRect r;
    if (!i_O || !i_O->ActiveInHierarchy()) return r;
    if (const th::RectTransform* rt = i_O->GetComponent<th::RectTransform>()) {
        const th::UiRect u = rt->ScreenRect();
        r.Min = u.Min(), r.Max = u.Max();
    }
    return r;
}

BotRect RectOf(const th::Ref<th::Button>& i_B) { return RectOf(i_B ? &i_B->GetGameObject() : nullptr); }

// The trigger of a place: its centre on the floor and the largest circle inside its outline.
BotPlace PlaceOf(const th::GameObject& i_O) {
    // Without a trigger collider the place stays at the object's own position, and the radius
    // keeps its default.
    BotPlace p;
    const th::Transform& t = i_O.GetTransform();
    p.Position = t.Position();
    // The first trigger found decides. Solid colliders are passed over, since they block the way
    // rather than mark the place.
    for (const auto& c : i_O.Components()) {
        const auto* collider = dynamic_cast<const th::Collider*>(c.get());
        if (!collider || !collider->IsTrigger()) continue;
        const th::Vector3 scale = t.LossyScale();
        p.Position = t.TransformPoint(collider->Center());
        // The narrower side limits the circle: a box of 4 by 2 in x and z with scale 1 gives 0.5 *
        // min(4, 2) = 1, and with a z scale of 3 it gives 0.5 * min(4, 6) = 2. The absolute values
        // keep a mirrored (negative) scale from giving a negative radius.
        if (const auto* box = dynamic_cast<const th::BoxCollider*>(collider))
            p.Radius = 0.5f * std::min(std::abs(box->Size().x * scale.x), std::abs(box->Size().z * scale.z));
        else if (const auto* sphere = dynamic_cast<const th::SphereCollider*>(collider))
            p.Radius = sphere->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        else if (const auto* capsule = dynamic_cast<const th::CapsuleCollider*>(collider))
            p.Radius = capsule->Radius() * std::abs(scale.x);
        break;
    }
    return p;
}

} // namespace

// Searches the engine only while the cached reference is empty. A manager that isn't there yet
// gives null and is searched for again on the next call.
template <class T> const T* GameObserver::Manager(const th::Engine& i_Engine, th::Ref<const T>& io_Cache) {
    if (!io_Cache) io_Cache = i_Engine.FindObjectOfType<T>();
    return io_Cache.Get();
}

// Returns 0 while there is no storage manager.
int GameObserver::CurrentLevel(const th::Engine& i_Engine) {
    const StorageManager* storage = Manager(i_Engine, m_Storage);
    return storage ? storage->CurrentLevel() : 0;
}

// The result refers to m_S, which the next call overwrites, so a caller that wants to compare two
// frames must copy it.
const GameSnapshot& GameObserver::Observe(const th::Engine& i_Engine) {
    GameSnapshot& s = m_S;
    const th::Time& time = i_Engine.GetTime();
    s.Frame = time.FrameCount;
    s.GameTime = time.GameTime;
    const th::Screen* screen = i_Engine.FindSystem<th::Screen>();
    s.ScreenWidth = screen ? screen->Width : 0;
    s.ScreenHeight = screen ? screen->Height : 0;

    s.CurrentLevel = CurrentLevel(i_Engine);
    // Without a configuration these fields keep the values of the previous call; the same holds
    // below for the counts read from the game manager.
    if (const GameConfig* config = GameConfig::Instance()) {
        const InputVariablesEditor& in = config->Input;
        s.InputMethod = in.InputMethod == eInputMethod::Drag ? 1 : 0;
        s.AutoPickBodies = in.AutoPickBodies;
        s.AutoThrowBodies = in.AutoThrowBodies;
        s.AutoPickupHose = in.AutoPickupHose;
        s.ReverseInputWhenHoldingBody = in.ReverseInputWhenHoldingBody;
    }
    const GameManager* game = Manager(i_Engine, m_Game);
    const th::GameObject* level = game ? game->CurrentLevelInstance.Get() : nullptr;
    // Searches again when the level instance changes, and also on each call while a level has no
    // player found, so a player that appears after its level is still picked up.
    if (level != m_Pieces.Level.Get() || (level && !m_Pieces.Player)) FindLevel(level);
    if (game) {
        s.CleaningComplete = game->IsCleaningComplete;
        s.BodyCount = game->DeadBodies;
        s.BodiesDisposed = game->DeadBodiesDisposed;
    }
    ObserveHud(i_Engine, Manager(i_Engine, m_Hud));
    ObservePlayer();
    ObserveObstacles(i_Engine);
    ObserveBlood();
    return s;
}

void GameObserver::FindLevel(const th::GameObject* i_Level) {
    m_Pieces = LevelPieces::Find(i_Level);
    // Forgetting the surface makes ObserveBlood lay out and scan a new grid.
    m_Surface = nullptr;
    // A time far in the past makes the interval test in ObserveObstacles pass at once, whatever
    // the game time is.
    m_ObstaclesAt = -1e9;
}

void GameObserver::ObserveHud(const th::Engine& i_Engine, const UIManager* i_Hud) {
    GameSnapshot& s = m_S;
    s.Screen = eBotScreen::None;
    s.StartTap = s.ContinueTap = s.RestartTap = s.ActionButton = {};
    s.ActionLabel.clear();
    // A raycast walks the whole UI: over the touch area, a few times a second is soon enough.
    const double now = i_Engine.GetTime().RealTime;
    // Outside the in-game canvas each call looks, because a tap there depends on it. Between
    // looks, Covering and CoveringClose keep their last result; the fields reset above are rebuilt
    // on each call.
    const bool lookForCover =
        i_Hud == nullptr || !Shown(i_Hud->InGameCanvas) || now - m_CoverAt >= k_CoverSeconds;
    if (lookForCover) {
        m_CoverAt = now;
        s.Covering.clear();
        s.CoveringClose = {};
    }
    if (!i_Hud) return;
    const UIManager& hud = *i_Hud;
    // The order sets the priority when several canvases are shown: an end screen wins over an
    // in-game canvas still active behind it.
    if (Shown(hud.StartScreenCanvas))
        s.Screen = eBotScreen::Start;
    else if (Shown(hud.LevelCompletedCanvas))
        s.Screen = eBotScreen::Completed;
    else if (Shown(hud.LevelFailedCanvas))
        s.Screen = eBotScreen::Failed;
    else if (Shown(hud.InGameCanvas))
        s.Screen = eBotScreen::InGame;
    s.StartTap = RectOf(hud.TapToStartButton);
    s.ContinueTap = RectOf(hud.TapToContinueButton);
    s.RestartTap = RectOf(hud.TapToRestartButton);
    if (Shown(hud.ActionButton)) {
        s.ActionButton = RectOf(hud.ActionButtonButton);
        if (hud.ActionButtonText) s.ActionLabel = hud.ActionButtonText->GetText();
    }
    // The touch point is kept until the screen size changes. The search waits for the in-game
    // screen, as its raycasts must reach the touch area.
    if (s.Screen == eBotScreen::InGame &&
        (m_TouchForWidth != s.ScreenWidth || m_TouchForHeight != s.ScreenHeight))
        FindTouchPoint(i_Engine, hud);
    // A window may come over the screen's tap (between levels) or over the touch area (an ad).
    auto cover = [&](const BotRect& i_Tap, const th::Ref<th::Button>& i_B) {
        if (i_Tap.Shown() && i_B) FindCovering(i_Engine, i_Tap.Center(), &i_B->GetGameObject());
    };
    if (s.Screen == eBotScreen::Start) cover(s.StartTap, hud.TapToStartButton);
    if (s.Screen == eBotScreen::Completed) cover(s.ContinueTap, hud.TapToContinueButton);
    if (s.Screen == eBotScreen::Failed) cover(s.RestartTap, hud.TapToRestartButton);
    // TouchPoint means something only when TouchRadius is above 0.
    if (s.Screen == eBotScreen::InGame && s.TouchRadius > 0 && lookForCover)
        if (const TouchArea* area = Manager(i_Engine, m_TouchArea))
            FindCovering(i_Engine, s.TouchPoint, &area->GetGameObject());
    s.BloodPercent = int(std::lround(hud.BloodPurcentage()));
    if (!m_Counter) m_Counter = hud.Counter(); // a search of the level when the HUD names none
}

// What the pointer would hit at the tap: when it is not the tap's own element, a window covers it
// (a promotion, a popup, an ad), and the button of that window whose name says it closes it
// ("Close", else "Later", "Skip", "No"), searched on the window's canvas, else its whole tree.
void GameObserver::FindCovering(const th::Engine& i_Engine, th::Vector2 i_At,
                                const th::GameObject* i_Target) {
    const th::UiSystem* ui = i_Engine.FindSystem<th::UiSystem>();
    if (!ui || !i_Target) return;
    const th::Graphic* hit = ui->Raycast(i_At);
    if (!hit) return;
    // The raycast may hit a child of the target, such as a button's label, so the target is looked
    // for among the hit's ancestors too.
    for (const th::GameObject* o = &hit->GetGameObject(); o; o = o->Parent())
        if (o == i_Target) return; // the tap reaches its element
    m_S.Covering = hit->GetGameObject().Path();
    auto closeIn = [&](const th::GameObject& i_Window) {
        // Ranks run from 0 for "close" to 3 for "no"; 4 means nothing found yet. "LaterButton"
        // becomes "laterbutton", misses "close" and gets rank 1. On equal ranks the first button
        // stays.
        int best = 4;
        for (const th::Button* b : i_Window.GetComponentsInChildren<th::Button>()) {
            std::string name = b->GetGameObject().Name();
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            int rank = 0;
            for (const char* word : {"close", "later", "skip"}) {
                if (name.find(word) != std::string::npos) break;
                ++rank;
            }
            // "no" must be the whole name, or names that merely contain it, such as "notice",
            // would match.
            if (rank == 3 && name != "no") continue;
            const BotRect r = RectOf(&b->GetGameObject());
            if (rank < best && r.Shown()) best = rank, m_S.CoveringClose = r;
        }
        return best < 4;
    };
    // Stops at the nearest canvas at or above the hit, or at the root when there is none.
    const th::GameObject* canvas = &hit->GetGameObject();
    while (canvas->Parent() && !canvas->GetComponent<th::Canvas>()) canvas = canvas->Parent();
    const th::GameObject* root = canvas;
    while (root->Parent()) root = root->Parent();
    if (!closeIn(*canvas)) closeIn(*root);
}

// A point on the touch area with the most room around it that no other element takes.
void GameObserver::FindTouchPoint(const th::Engine& i_Engine, const UIManager& i_Hud) {
    GameSnapshot& s = m_S;
    // A radius of 0 tells the callers that no usable point is known.
    s.TouchRadius = 0;
    const th::UiSystem* ui = i_Engine.FindSystem<th::UiSystem>();
    const TouchArea* area = Manager(i_Engine, m_TouchArea);
    if (!ui || !area) return;
    // The size is noted only once the UI system and the touch area exist; until then the search is
    // tried again on later frames.
    m_TouchForWidth = s.ScreenWidth, m_TouchForHeight = s.ScreenHeight;
    const float w = float(s.ScreenWidth), h = float(s.ScreenHeight);
    // The action button comes and goes: keep clear of it while it is hidden too.
    th::UiRect action{};
    if (i_Hud.ActionButton)
        if (const auto* rt = i_Hud.ActionButton->GetComponent<th::RectTransform>()) action = rt->ScreenRect();
    // True when a touch here lands on the touch area: inside a one-pixel screen margin, off the
    // action button's rectangle, and with the area's own tree hit by the raycast.
    auto onArea = [&](th::Vector2 i_P) {
        if (i_P.x < 1 || i_P.y < 1 || i_P.x > w - 1 || i_P.y > h - 1) return false;
        if (action.Width > 0 && i_P.x >= action.X && i_P.y >= action.Y && i_P.x <= action.X + action.Width &&
            i_P.y <= action.Y + action.Height)
            return false;
        const th::Graphic* g = ui->Raycast(i_P);
        return g && g->GetGameObject().GetComponentInParent<TouchArea>() == area;
    };
    for (th::Vector2 c : {th::Vector2(0.5f * w, 0.3f * h), th::Vector2(0.5f * w, 0.4f * h),
                          th::Vector2(0.5f * w, 0.5f * h), th::Vector2(0.35f * w, 0.3f * h)}) {
        if (!onArea(c)) continue;
        // Rings of eight points, 20 pixels apart: a raycast walks the whole UI, so few of them.
        float room = 0;
        // On a 400 by 800 screen the radius runs from 20 to 180. The fourth candidate, at x = 140,
        // fails at 140, where the ring reaches x = 0, so its room is at most 120.
        for (float r = 20; r < 0.5f * std::min(w, h); r += 20) {
            bool clear = true;
            for (int k = 0; k < 8 && clear; ++k) {
                const float a = float(k) * 6.2831853f / 8;
                clear = onArea(c + r * th::Vector2(std::cos(a), std::sin(a)));
            }
            if (!clear) break;
            room = r;
        }
        // A strict comparison keeps the earlier candidate on a tie and refuses one whose first
        // ring is already blocked.
        if (room > s.TouchRadius) s.TouchPoint = c, s.TouchRadius = room;
    }
}

void GameObserver::ObservePlayer() {
    GameSnapshot::Cleaner& p = m_S.Player;
    // Everything is cleared first, so without a player the snapshot shows no bodies, disposals,
    // hydrant or exit left from an earlier level.
    p = {};
    GameSnapshot& s = m_S;
    s.Bodies.clear();
    s.Disposals.clear();
    s.HasHydrant = s.HasExit = s.ExitShown = s.Spraying = false;
    if (!m_Pieces.Player) return;
    const PlayerController& player = *m_Pieces.Player;
    const th::Transform& t = player.GetTransform();
    p.Present = player.GetGameObject().ActiveInHierarchy();
    p.Position = t.Position();
    p.Forward = t.Forward();
    if (const th::Rigidbody* rb = player.PlayerRB.Get()) p.Velocity = rb->Velocity();
    if (const auto* capsule = player.GetComponent<th::CapsuleCollider>()) p.Radius = capsule->Radius();
    p.HoldingBody = player.IsHoldingBody();
    p.HoldingHose = player.IsHoldingWaterHoe();
    p.HasLeft = player.HasLeft();
    p.NearBody = player.IsNearBody();
    p.NearDumpster = player.IsNearDumbster();
    p.NearWaterSource = player.IsNearWaterSource();
    p.NearExit = player.IsNearExit();

    for (const auto& ref : m_Pieces.Bodies) {
        // Pieces that are gone are skipped, so a body's index in the snapshot can change between
        // frames.
        if (!ref) continue;
        const DeadBody& body = *ref;
        GameSnapshot::Body b;
        static_cast<BotPlace&>(b) = PlaceOf(body.GetGameObject());
        b.ThrownAway = body.IsThrownAway;
        b.Held = body.IsHeld;
        s.Bodies.push_back(b);
    }
    for (const auto& ref : m_Pieces.Disposals) {
        if (!ref) continue;
        const Dumpster& point = *ref;
        GameSnapshot::Disposal d;
        static_cast<BotPlace&>(d) = PlaceOf(point.GetGameObject());
        d.Closed = point.IsClosed;
        d.Capacity = point.Capacity;
        s.Disposals.push_back(d);
    }
    if (m_Pieces.Hydrant) {
        s.HasHydrant = true;
        s.Hydrant = PlaceOf(m_Pieces.Hydrant->GetGameObject());
        if (p.HoldingHose) // the hose end rides in the cleaner's hand, out of the hose's tree
            if (const th::GameObject* end = m_Pieces.Hydrant->WaterHoesEnd.Get())
                if (const th::WaterPainter* water = end->GetComponentInChildren<th::WaterPainter>()) {
                    // Spraying means that the water's ray meets a paint surface now. SprayPoint is
                    // updated only here, so read it only while Spraying is true.
                    const th::WaterPainter::Hit hit = water->CastRay();
                    s.Spraying = hit.Surface.Get() != nullptr;
                    s.SprayPoint = hit.Point;
                }
    }
    if (m_Pieces.Exit) {
        s.HasExit = true;
        // An exit can exist while still inactive; HasExit and ExitShown keep the two apart.
        s.ExitShown = m_Pieces.Exit->GetGameObject().ActiveInHierarchy();
        s.Exit = PlaceOf(m_Pieces.Exit->GetGameObject());
    }
}

void GameObserver::ObserveObstacles(const th::Engine& i_Engine) {
    if (m_S.GameTime - m_ObstaclesAt < k_ObstacleSeconds) return;
    m_ObstaclesAt = m_S.GameTime;
    std::vector<th::NavObstacle> now = th::NavObstacles::FixedIn(i_Engine);
    std::vector<th::NavObstacle> pushables;
    // Takes solid, enabled, tagged colliders that don't count as fixed, which keeps the fixed and
    // the pushable lists apart.
    if (const th::GameObject* level = m_Pieces.Level.Get())
        for (const th::Collider* c : level->GetComponentsInChildren<th::Collider>())
            if (!c->IsTrigger() && c->Enabled() &&
                c->GetGameObject().CompareTag(PushableCar::k_PushableTag) && !th::NavObstacles::IsFixed(*c))
                pushables.push_back(th::NavObstacles::Of(*c));
    // The version rises only when a list differs, so a reader can compare versions instead of
    // lists. The comparison includes the order of the entries.
    if (now == m_S.Obstacles && pushables == m_S.Pushables) return;
    m_S.Obstacles = std::move(now);
    m_S.Pushables = std::move(pushables);
    ++m_S.ObstaclesVersion;
}

// Blocks are numbered row by row: with 13 blocks across and 8 texels a block, block 15 is column
// 2, row 1, and starts at texel (16, 8). Blocks at the far edges are cut to the surface. Both
// m_Surface and m_Counter must be set.
void GameObserver::ScanBloodBlock(int i_Block) {
    const th::PaintSurface& surface = *m_Surface;
    const th::ColorCounter& counter = *m_Counter;
    const int bx = i_Block % m_BlocksX, bz = i_Block / m_BlocksX;
    const int x0 = bx * m_BlockTexels, z0 = bz * m_BlockTexels;
    const int x1 = std::min(x0 + m_BlockTexels, surface.TexWidth()),
              z1 = std::min(z0 + m_BlockTexels, surface.TexHeight());
    int n = 0;
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) n += counter.Matches(surface.GetTexel(x, z));
    m_BlockBlood[std::size_t(i_Block)] = n;
}

void GameObserver::ObserveBlood() {
    GameSnapshot& s = m_S;
    s.Blood.clear();
    const th::PaintSurface* surface = m_Counter ? m_Counter->Watched() : nullptr;
    if (!surface || surface->TexWidth() <= 0) return;
    // The grid is laid out again for another surface, or when the surface has become wider than
    // the grid covers.
    if (surface != m_Surface.Get() || m_BlocksX * m_BlockTexels < surface->TexWidth()) {
        m_Surface = surface;
        // Blocks of about the water's brush: a pass of the water over a block's centre washes it.
        const th::Vector3 a = surface->TexelToWorld(0, 0), b = surface->TexelToWorld(1, 0);
        // The lower bound keeps the division below from dividing by zero.
        const float texel = std::max(1e-3f, glm::length(b - a));
        // A patch of 0.8 with texels of 0.1 gives blocks of 8 texels. A width of 100 then needs
        // (100 + 7) / 8 = 13 blocks, the last one partial.
        m_BlockTexels = std::max(1, int(std::lround(s.BloodPatchSize / texel)));
        m_BlocksX = (surface->TexWidth() + m_BlockTexels - 1) / m_BlockTexels;
        m_BlocksZ = (surface->TexHeight() + m_BlockTexels - 1) / m_BlockTexels;
        m_BlockBlood.assign(std::size_t(m_BlocksX) * m_BlocksZ, 0);
        for (int i = 0; i < m_BlocksX * m_BlocksZ; ++i) ScanBloodBlock(i);
        m_SweepNext = 0;
        m_BloodAt = s.GameTime;
    } else if (!s.Player.HoldingHose) {
        // Blood stays empty in this case, which doesn't mean the floor is clean. m_BloodAt stays
        // too, so the first sweep after a long break covers up to the whole grid.
        return; // only the water washes blood away, and the bot only looks at it while washing
    } else {
        const int total = m_BlocksX * m_BlocksZ;
        // The sweep scans the share of blocks that matches the time passed: with 200 blocks and a
        // sixtieth of the sweep time gone, ceil(3.33) = 4 blocks. The cap avoids scanning a block
        // twice, and the minimum of one keeps the sweep moving.
        const double share = std::min(1.0, (s.GameTime - m_BloodAt) / k_BloodSweepSeconds);
        m_BloodAt = s.GameTime;
        const int slice = std::max(1, int(std::ceil(total * share)));
        for (int i = 0; i < slice; ++i, m_SweepNext = (m_SweepNext + 1) % total) ScanBloodBlock(m_SweepNext);
        if (s.Spraying) { // where the water is washing now
            const th::Vector2 at = surface->WorldToTexel(s.SprayPoint);
            const int cx = int(at.x) / m_BlockTexels, cz = int(at.y) / m_BlockTexels;
            // The block under the water and its neighbours are rescanned on each call, without
            // waiting for the sweep to come round. The bounds test drops neighbours outside the
            // grid.
            for (int z = cz - 1; z <= cz + 1; ++z)
                for (int x = cx - 1; x <= cx + 1; ++x)
                    if (x >= 0 && z >= 0 && x < m_BlocksX && z < m_BlocksZ) ScanBloodBlock(z * m_BlocksX + x);
        }
    }
    for (int i = 0; i < m_BlocksX * m_BlocksZ; ++i) {
        if (m_BlockBlood[std::size_t(i)] <= 0) continue;
        const int bx = i % m_BlocksX, bz = i / m_BlocksX;
        // The centre of a partial block can lie past the edge: block 12 of 8 texels has its centre
        // at 12 * 8 + 4 = 100, which on a width of 100 is pulled back to 99.
        const int cx = std::min(bx * m_BlockTexels + m_BlockTexels / 2, surface->TexWidth() - 1);
        const int cz = std::min(bz * m_BlockTexels + m_BlockTexels / 2, surface->TexHeight() - 1);
        const th::Vector3 c = surface->TexelToWorld(cx, cz);
        s.Blood.push_back({{c.x, c.z}, m_BlockBlood[std::size_t(i)]});
    }
}

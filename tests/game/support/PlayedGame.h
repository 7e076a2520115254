#pragma once
// The shipped game, headless, over a fresh data folder, played through the platform input only:
// the thumb is th::InputInjector at screen positions. Level objects are looked up for reading
// (where to steer), never to act. Frames are 1/60 s on the fake clock.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/exit/ExitPoint.h"
#include "game/flow/GameManager.h"
#include "game/hose/WaterHydrant.h"
#include "game/hud/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/storage/StorageManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/WaterPainter.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/support/TriggerOf.h"
#include "tests/support/TempDir.h"

namespace th::test {

class PlayedGame {
public:
    /// i_Level: --level N (0: resume where the data folder is, which is level 1 when fresh).
    /// i_Rendered draws every frame into a hidden window (for pictures); check Session().Windowed().
    explicit PlayedGame(int i_Level = 0, bool i_Rendered = false)
        : m_Session(Options(m_Dir, i_Level, i_Rendered), i_Rendered) {
        Frames(1);
    }

    GameSession& Session() { return m_Session; }
    Engine& GetEngine() { return m_Session.Engine(); }
    Input& GetInput() { return *GetEngine().FindSystem<Input>(); }
    /// The thumb: the input injection interface the autoplay bot acts through too.
    InputInjector& Thumb() {
        if (!m_Thumb) m_Thumb.emplace(GetInput());
        return *m_Thumb;
    }

    /// Frames of 1/60 s on the fake clock (rendered ones too: no frame pacing).
    void Frames(int i_Count) {
        for (int i = 0; i < i_Count; ++i) GetEngine().Step(k_Frame);
    }
    static constexpr float k_Frame = 1.f / 60.f;
    /// Runs frames until the predicate holds or the limit passes; true when it held.
    bool FramesUntil(const std::function<bool()>& i_Done, int i_Limit) {
        for (int i = 0; i < i_Limit; ++i) {
            if (i_Done()) return true;
            Frames(1);
        }
        return i_Done();
    }

    // ---- the thumb -------------------------------------------------------------------------------
    Vector2 ScreenSize() {
        const Screen* s = GetEngine().FindSystem<Screen>();
        return {float(s->Width), float(s->Height)};
    }
    Vector2 Centre() { return ScreenSize() * 0.5f; }
    void Tap(Vector2 i_At) {
        Thumb().PointerDown(i_At);
        Frames(1);
        Thumb().PointerUp();
        Frames(1);
        m_Held = false;
    }
    /// The middle of a UI element on screen.
    static Vector2 CentreOf(const GameObject* i_Element) {
        return i_Element->GetComponent<RectTransform>()->ScreenRect().Center();
    }
    void Release() {
        if (!m_Held) return;
        Thumb().PointerMove(m_Press + m_Offset);
        Thumb().PointerUp();
        Frames(1);
        m_Held = false;
    }
    /// Holds the thumb pushed from its press point towards world direction (x, z); screen up is +z.
    void Push(Vector3 i_WorldDirection) {
        if (!m_Held) {
            // Where a right thumb rests, low and left of the action button.
            m_Press = ScreenSize() * Vector2(0.35f, 0.18f);
            Thumb().PointerDown(m_Press);
            Frames(1);
            m_Held = true;
        }
        Vector2 d{i_WorldDirection.x, i_WorldDirection.z};
        if (glm::length(d) > 1e-4f) m_Offset = glm::normalize(d) * 110.f;
        Thumb().PointerMove(m_Press + m_Offset);
        Frames(1);
    }
    /// Steers the cleaner at i_Target (re-read every frame) until i_Done holds. False when the limit
    /// passes first.
    bool SteerUntil(const std::function<Vector3()>& i_Target, const std::function<bool()>& i_Done,
                    int i_Limit) {
        for (int i = 0; i < i_Limit; ++i) {
            if (i_Done()) return true;
            Push(i_Target() - PlayerPosition());
        }
        return false;
    }
    /// Steers the cleaner to within i_Within of i_Point on the floor.
    bool SteerTo(Vector3 i_Point, float i_Within, int i_Limit) {
        return SteerUntil([i_Point] { return i_Point; },
                          [&] {
                              const Vector3 to = i_Point - PlayerPosition();
                              return glm::length(Vector3(to.x, 0, to.z)) < i_Within;
                          },
                          i_Limit);
    }

    // ---- reading the level ------------------------------------------------------------------------
    GameManager& Game() { return *GameManager::Instance(); }
    UIManager& Hud() { return *UIManager::Instance(); }
    StorageManager& Storage() { return *StorageManager::Instance(); }
    template <class T> T* Find() { return GetEngine().FindObjectOfType<T>(true); }
    template <class T> std::vector<T*> FindAll() { return GetEngine().FindObjectsOfType<T>(true); }
    PlayerController& Player() { return *Find<PlayerController>(); }
    Vector3 PlayerPosition() { return Player().GetTransform().Position(); }
    /// Where a trigger's volume is centred in the world.
    static Vector3 TriggerCentre(const GameObject& i_Object) {
        const Collider* trigger = TriggerOf(i_Object);
        return trigger ? i_Object.GetTransform().TransformPoint(trigger->Center())
                       : i_Object.GetTransform().Position();
    }
    std::string BloodText() { return Hud().BloodProgressText->GetText(); }
    std::string BodiesText() { return Hud().DeadBodiesProgressText->GetText(); }

    /// The nearest still-blood texel of the floor to i_From, or false when none is left.
    bool NearestBlood(Vector3 i_From, Vector3& o_At) {
        ColorCounter* counter = Find<ColorCounter>();
        PaintSurface* floor = counter ? counter->Watched() : nullptr;
        if (!floor) return false;
        float best = 1e30f;
        bool found = false;
        for (int y = 0; y < floor->TexHeight(); ++y)
            for (int x = 0; x < floor->TexWidth(); ++x)
                if (counter->Matches(floor->GetTexel(x, y))) {
                    const Vector3 w = floor->TexelToWorld(x, y);
                    const float d = glm::distance(Vector3(w.x, 0, w.z), Vector3(i_From.x, 0, i_From.z));
                    if (d < best) {
                        best = d;
                        o_At = w;
                        found = true;
                    }
                }
        return found;
    }
    /// Washes with the hose in hand: steers so the spray's landing point runs to the nearest blood
    /// until the blood bar reads 100 %. False when the limit passes first.
    bool Wash(int i_Limit) {
        for (int i = 0; i < i_Limit; ++i) {
            if (BloodText() == "100%") return true;
            WaterPainter* water = Find<WaterPainter>();
            const Vector3 here = PlayerPosition();
            Vector3 spray = here;
            if (water) {
                const WaterPainter::Hit hit = water->CastRay();
                if (hit.Surface) spray = hit.Point;
            }
            if (i % 6 == 0 || !m_HasBloodTarget) m_HasBloodTarget = NearestBlood(spray, m_BloodTarget);
            if (!m_HasBloodTarget) {
                Frames(1); // washed; the bar catches up at its next refresh
                continue;
            }
            // The spray lands ahead of the cleaner: blood at his feet needs a step back first.
            const Vector3 away = here - m_BloodTarget;
            if (m_BackingOff || glm::length(Vector3(away.x, 0, away.z)) < 1.0f) {
                m_BackingOff = glm::length(Vector3(away.x, 0, away.z)) < 2.2f;
                Push(away);
                continue;
            }
            Push(m_BloodTarget - spray);
        }
        return BloodText() == "100%";
    }

    /// Plays the loaded level to its completed screen the straight way: each body (nearest first)
    /// to the nearest open disposal point, the hose, the washing, the exit. A message says which
    /// step did not finish within its limit; empty when the completed screen shows.
    std::string PlayLevel(int i_StepLimit = 60 * 60) {
        Tap(Centre());
        for (;;) {
            DeadBody* next = nullptr;
            for (DeadBody* b : FindAll<DeadBody>())
                if (!b->IsThrownAway && (!next || Distance(b) < Distance(next))) next = b;
            if (!next) break;
            if (!SteerUntil([&] { return next->GetTransform().Position(); },
                            [&] { return Player().IsHoldingBody(); }, i_StepLimit))
                return "did not reach body '" + next->GetGameObject().Path() + "'";
            DeadBody* held = Player().HeldBody();
            Dumpster* point = nullptr;
            for (Dumpster* d : FindAll<Dumpster>())
                if (!d->IsClosed && (!point || Distance(d) < Distance(point))) point = d;
            if (!point) return "no open disposal point for a body";
            if (!SteerUntil([&] { return TriggerCentre(point->GetGameObject()); },
                            [&] { return held->IsThrownAway; }, i_StepLimit))
                return "did not throw a body into '" + point->GetGameObject().Name() + "' (stopped at " +
                       Where(PlayerPosition()) + ", its mouth at " +
                       Where(TriggerCentre(point->GetGameObject())) + ")";
        }
        WaterHydrant* hydrant = Find<WaterHydrant>();
        if (!SteerUntil([&] { return hydrant->GetTransform().Position(); },
                        [&] { return Player().IsHoldingWaterHoe(); }, i_StepLimit))
            return "did not take the hose";
        if (!Wash(2 * i_StepLimit)) return "did not wash the floor: " + BloodText();
        ExitPoint* exit = Find<ExitPoint>();
        if (!FramesUntil([&] { return exit->GetGameObject().ActiveSelf(); }, 120))
            return "the exit did not show";
        if (!SteerUntil([&] { return exit->GetTransform().Position(); }, [&] { return Player().HasLeft(); },
                        i_StepLimit))
            return "did not reach the exit at " + Where(exit->GetTransform().Position()) + " (stopped at " +
                   Where(PlayerPosition()) + ")";
        Release();
        if (!FramesUntil([&] { return Hud().LevelCompletedCanvas->ActiveSelf(); }, 4 * 60))
            return "the completed screen did not show";
        return "";
    }
    static std::string Where(Vector3 i_P) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", i_P.x, i_P.z);
        return buf;
    }
    float Distance(const Component* i_C) {
        return glm::distance(i_C->GetTransform().Position(), PlayerPosition());
    }

private:
    static AppOptions Options(const TempDir& i_Dir, int i_Level, bool i_Rendered) {
        AppOptions o;
        o.Headless = !i_Rendered;
        o.Scene = "Game"; // straight into the game: no loading scene, no splash
        o.NoSplash = true;
        o.DataDir = (i_Dir.Path() / "data").string();
        o.Level = i_Level;
        return o;
    }

    TempDir m_Dir; // before the session, which writes into it
    GameSession m_Session;
    std::optional<InputInjector> m_Thumb;
    bool m_Held = false;
    Vector2 m_Press{0, 0};
    Vector2 m_Offset{0, 0};
    bool m_HasBloodTarget = false;
    bool m_BackingOff = false;
    Vector3 m_BloodTarget{0, 0, 0};
};

} // namespace th::test

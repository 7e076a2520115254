/*
 * Covers single tweens from creation to their end, mostly by advancing the system by exact deltas
 * and comparing the written values. Where frame order, time scale, physics steps or object
 * lifetime matter, the cases step the whole engine instead. Tweens write into local variables
 * through pointers or setters, and Counters records which callbacks ran. Handles are kept after a
 * tween ends, to check that they report it as inactive and no longer reach it.
 */
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

using th::eEase;
using th::eLoopType;
using th::eTweenUpdate;
using th::Vector3;

namespace {
::testing::AssertionResult SameRotation(const th::Quaternion& i_A, const th::Quaternion& i_B) {
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped before the comparison.
    const float d = std::abs(glm::dot(glm::normalize(i_A), glm::normalize(i_B)));
    if (d > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

// The callbacks hold a pointer to this object, so it must stay in place and outlive the updates of
// the tween it is hooked to.
struct Counters {
    int Start = 0, Update = 0, Step = 0, Complete = 0, Kill = 0;
    void Hook(th::Tween& i_T) {
        i_T.OnStart([this] { ++Start; })
            .OnUpdate([this] { ++Update; })
            .OnStepComplete([this] { ++Step; })
            .OnComplete([this] { ++Complete; })
            .OnKill([this] { ++Kill; });
    }
};
} // namespace

using TweenBasics = TweenFixture;

TEST_F(TweenBasics, FloatTweenEasesByDefaultAndLandsExactlyOnTheEnd) {
    float x = 2;
    Counters c;
    th::Tween t = m_Tweens.To(&x, 10.f, 1.f);
    c.Hook(t);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 2 + 8 * 0.75f); // out-quad at half time
    EXPECT_TRUE(t.IsActive());
    Advance(0.5f);
    EXPECT_EQ(x, 10.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(c.Start, 1);
    EXPECT_EQ(c.Complete, 1);
    EXPECT_EQ(c.Kill, 1);
    EXPECT_EQ(c.Step, 1);
    // The tween has already ended, so this step must not add to the Update count, which stays at 2
    // for the two steps before.
    Advance(0.5f);
    EXPECT_EQ(c.Update, 2);
}

TEST_F(TweenBasics, EveryValueTypeThroughGetterAndSetter) {
    th::Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    th::Color col = th::Color::Black();
    m_Tweens.To([&] { return v2; }, [&](const th::Vector2& v) { v2 = v; }, th::Vector2(4, -2), 1.f)
        .SetEase(eEase::Linear);
    m_Tweens.To([&] { return v3; }, [&](const Vector3& v) { v3 = v; }, Vector3(1, 2, 3), 1.f)
        .SetEase(eEase::Linear);
    m_Tweens.To([&] { return col; }, [&](const th::Color& v) { col = v; }, th::Color(1, 0.5f, 0, 0), 1.f)
        .SetEase(eEase::Linear);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(v2.x, 1);
    EXPECT_FLOAT_EQ(v3.z, 0.75f);
    // Alpha runs from 1 down to 0, so a quarter of the way leaves 0.75.
    EXPECT_FLOAT_EQ(col.a, 0.75f);
    Advance(0.75f);
    EXPECT_EQ(v2, th::Vector2(4, -2));
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(col, th::Color(1, 0.5f, 0, 0));
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

TEST_F(TweenBasics, CustomCurveReplacesTheNamedEase) {
    float x = 0;
    m_Tweens.To(&x, 1.f, 1.f).SetEase([](float t) { return t * t * t * t; });
    Advance(0.5f);
    // 0.5 to the fourth power; the default ease would have given 0.75.
    EXPECT_FLOAT_EQ(x, 0.0625f);
}

// Starting from 3, a is relative and runs 3 to 5, b runs from 10 back to 3, and c is both,
// starting at 3 + 1 = 4 and returning to 3. The halfway values are therefore 4, 6.5 and 3.5.
TEST_F(TweenBasics, RelativeAndFrom) {
    float a = 3, b = 3, c = 3;
    m_Tweens.To(&a, 2.f, 1.f).SetRelative().SetEase(eEase::Linear);
    m_Tweens.To(&b, 10.f, 1.f).From().SetEase(eEase::Linear);
    EXPECT_EQ(b, 10.f) << "a From tween shows its start value at once";
    m_Tweens.To(&c, 1.f, 1.f).From(true).SetEase(eEase::Linear);
    EXPECT_EQ(c, 4.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 4);
    EXPECT_FLOAT_EQ(b, 6.5f);
    EXPECT_FLOAT_EQ(c, 3.5f);
    Advance(0.5f);
    EXPECT_EQ(a, 5.f);
    EXPECT_EQ(b, 3.f);
    EXPECT_EQ(c, 3.f);
}

TEST_F(TweenBasics, StartValueIsReadWhenTheDelayEnds) {
    float x = 0;
    m_Tweens.To(&x, 10.f, 1.f).SetDelay(0.5f).SetEase(eEase::Linear);
    Advance(0.25f);
    x = 6; // changed while waiting: the tween starts from here
    // This step ends the delay exactly, and the start is read as 6. Half the duration later the
    // value is 6 + 4 * 0.5 = 8.
    Advance(0.25f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
}

TEST_F(TweenBasics, FillClampsItsTargetIntoUnitRange) {
    float high = 0.5f, low = 0.5f;
    // The lambdas refer to the caller's variable and not to a copy, so that variable must outlive
    // the tween.
    auto fill = [](float& f) {
        return std::pair{std::function<float()>([&f] { return f; }),
                         std::function<void(const float&)>([&f](const float& v) { f = v; })};
    };
    auto [gh, sh] = fill(high);
    auto [gl, sl] = fill(low);
    m_Tweens.FillTo(gh, sh, 1.7f, 0.2f);
    m_Tweens.FillTo(gl, sl, -0.3f, 0.2f);
    // The step is longer than the 0.2 s duration, so both tweens finish. They end on the clamped
    // targets 1 and 0, not on 1.7 and -0.3.
    Advance(0.25f);
    EXPECT_EQ(high, 1.f);
    EXPECT_EQ(low, 0.f);
}

TEST_F(TweenBasics, SnappingWritesWholeNumbers) {
    Vector3 p{0, 0, 0};
    m_Tweens.To(&p, Vector3(10, 0, 0), 1.f).SetEase(eEase::Linear).SetSnapping();
    Advance(0.33f);
    EXPECT_EQ(p.x, 3.f);
}

TEST_F(TweenBasics, ZeroDurationTweenSetsItsValueOnTheNextUpdate) {
    th::Color c = th::Color::White();
    bool done = false;
    m_Tweens.To(&c, th::Color::Red(), 0.f).OnComplete([&] { done = true; });
    // Even a step of no time is enough for a tween without duration to write its end value and
    // complete.
    Advance(0.f);
    EXPECT_EQ(c, th::Color::Red());
    EXPECT_TRUE(done);
}

// ---- Loops

struct LoopCase {
    eLoopType Type;
    int Loops;
    eEase Ease;
    std::vector<float> Expected; // at 0.25, 1.25, 2.25 ... then at the end
};

TEST_F(TweenBasics, LoopTypesOverSeveralCycles) {
    const LoopCase cases[] = {
        {eLoopType::Restart, 3, eEase::Linear, {0.25f, 0.25f, 0.25f, 1.f}},
        {eLoopType::Yoyo, 3, eEase::Linear, {0.25f, 0.75f, 0.25f, 1.f}},
        {eLoopType::Yoyo, 2, eEase::Linear, {0.25f, 0.75f, 0.f}},
        // Backwards cycles mirror the curve in time: out-quad played back from 0.75.
        {eLoopType::Yoyo, 2, eEase::OutQuad, {0.4375f, 0.9375f, 0.f}},
        {eLoopType::Incremental, 3, eEase::Linear, {0.25f, 1.25f, 2.25f, 3.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " loops " << c.Loops);
        float x = 0;
        int steps = 0, completes = 0;
        th::Tween t = m_Tweens.To(&x, 1.f, 1.f)
                          .SetEase(c.Ease)
                          .SetLoops(c.Loops, c.Type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completes; });
        for (int cycle = 0; cycle < c.Loops; ++cycle) {
            // The first step goes a quarter into the first cycle and later ones span a whole
            // cycle, so each check falls at the same place in its cycle.
            Advance(cycle == 0 ? 0.25f : 1.f);
            EXPECT_FLOAT_EQ(x, c.Expected[cycle]) << "cycle " << cycle;
            EXPECT_EQ(t.CompletedLoops(), cycle);
        }
        // This passes the end by 0.25 s. The value must still be the exact end value, which for
        // two yoyo cycles is the start, 0.
        Advance(1.f);
        EXPECT_EQ(x, c.Expected.back());
        EXPECT_EQ(steps, c.Loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenBasics, EndlessLoopsNeverComplete) {
    float x = 0;
    bool done = false;
    th::Tween t = m_Tweens.To(&x, 1.f, 0.5f)
                      .SetLoops(-1, eLoopType::Incremental)
                      .SetEase(eEase::Linear)
                      .OnComplete([&] { done = true; });
    // 10.25 s at 0.5 s a cycle is 20.5 cycles, and each incremental cycle adds 1, so the value is
    // about 20.5.
    Advance(0.25f, 41); // 10.25 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(done);
    EXPECT_NEAR(x, 20.5f, 1e-4);
}

TEST_F(TweenBasics, OneBigStepCrossesSeveralCycles) {
    float x = 0;
    int steps = 0;
    m_Tweens.To(&x, 1.f, 1.f).SetLoops(5, eLoopType::Restart).SetEase(eEase::Linear).OnStepComplete([&] {
        ++steps;
    });
    // The step passes the ends at 1, 2 and 3 s, and the step callback runs for each of them rather
    // than once per update. The value is then halfway through the fourth cycle.
    Advance(3.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(steps, 3);
}

// ---- Rotations

TEST_F(TweenBasics, QuaternionTweenTakesTheShortestWay) {
    th::Quaternion q(1, 0, 0, 0);
    const th::Quaternion end = th::QuaternionFromEuler({0, 270, 0}); // the short way is -90 degrees
    m_Tweens.To([&] { return q; }, [&](const th::Quaternion& v) { q = v; }, end, 1.f).SetEase(eEase::Linear);
    Advance(0.5f);
    EXPECT_TRUE(SameRotation(q, th::QuaternionFromEuler({0, -45, 0})));
    Advance(0.5f);
    // This compares components, so the final write must give the caller's own quaternion and not
    // its negated twin for the same rotation.
    EXPECT_EQ(q, end);
}

TEST_F(TweenBasics, FastBeyond360TurnsWholeTurnsAndIncrementalSpinsOn) {
    th::GameObject* o = m_Engine.CreateObject("Spinner");
    th::Transform& tr = o->GetTransform();
    auto yawIs = [&](float i_Degrees) {
        return SameRotation(tr.Rotation(), th::QuaternionFromEuler({0, i_Degrees, 0}));
    };
    // Two whole turns in 1 s, not a 0-to-0 no-op.
    th::Tween twice =
        m_Tweens.Rotate(tr, Vector3(0, 720, 0), 1.f, th::eRotateMode::FastBeyond360).SetEase(eEase::Linear);
    // At 720 degrees a second, 0.125 s gives 90 degrees, and the next 0.25 s brings the total to
    // 270.
    Advance(0.125f);
    EXPECT_TRUE(yawIs(90));
    Advance(0.25f);
    EXPECT_TRUE(yawIs(270));
    // Stopped here so that it does not keep writing the rotation that the next tween drives.
    twice.Kill();

    tr.SetRotation(th::Quaternion(1, 0, 0, 0));
    m_Tweens.Rotate(tr, Vector3(0, 360, 0), 0.5f, th::eRotateMode::FastBeyond360)
        .SetLoops(-1, eLoopType::Incremental)
        .SetEase(eEase::Linear);
    // 1.125 s at 0.5 s a turn is 2.25 turns, or 810 degrees, which looks the same as 90.
    Advance(0.125f, 9); // two and a quarter turns
    EXPECT_TRUE(yawIs(90));
}

TEST_F(TweenBasics, LocalAxisAddRotatesAboutTheObjectsOwnAxes) {
    th::GameObject* o = m_Engine.CreateObject("Tilted");
    th::Transform& tr = o->GetTransform();
    // The object is turned first so that its own x axis differs from its parent's; otherwise both
    // ways of adding the rotation would agree.
    tr.SetLocalRotation(th::QuaternionFromEuler({0, 90, 0}));
    const th::Quaternion start = tr.LocalRotation();
    m_Tweens.RotateLocal(tr, Vector3(90, 0, 0), 1.f, th::eRotateMode::LocalAxisAdd).SetEase(eEase::Linear);
    Advance(1.f);
    // Multiplying on the right applies the added rotation in the object's own frame.
    const th::Quaternion expected = start * th::QuaternionFromEuler({90, 0, 0});
    EXPECT_TRUE(SameRotation(tr.LocalRotation(), expected));
}

// ---- Kill, complete, ids and targets

TEST_F(TweenBasics, KillWithAndWithoutCompleting) {
    float a = 0, b = 0;
    Counters ca, cb;
    th::Tween ta = m_Tweens.To(&a, 1.f, 1.f);
    th::Tween tb = m_Tweens.To(&b, 1.f, 1.f);
    ca.Hook(ta);
    cb.Hook(tb);
    Advance(0.25f);
    const float before = a;
    // A plain kill leaves the value where it was and skips OnComplete, while Kill(true) first
    // moves to the end value and runs it. OnKill runs in both cases.
    ta.Kill();
    tb.Kill(true);
    EXPECT_EQ(a, before);
    EXPECT_EQ(ca.Complete, 0);
    EXPECT_EQ(ca.Kill, 1);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(cb.Complete, 1);
    EXPECT_EQ(cb.Kill, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenBasics, CompletingAnEndlessTweenEndsItsCurrentCycle) {
    float x = 0;
    int completes = 0;
    th::Tween t =
        m_Tweens.To(&x, 1.f, 1.f).SetLoops(-1, eLoopType::Incremental).SetEase(eEase::Linear).OnComplete([&] {
            ++completes;
        });
    Advance(1.5f);
    // At 1.5 s the tween is in its second cycle, which ends at 2. An endless tween has no last
    // cycle, so this is where completing stops it.
    t.Complete();
    EXPECT_EQ(x, 2.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenBasics, KillAllExceptSparesListedIds) {
    float kept = 0, byId = 0, noId = 0;
    int completes = 0;
    auto count = [&] { ++completes; };
    m_Tweens.To(&kept, 1.f, 1.f).SetId(-100).OnComplete(count);
    m_Tweens.To(&byId, 1.f, 1.f).SetId(1).OnComplete(count);
    m_Tweens.To(&noId, 1.f, 1.f).OnComplete(count);
    Advance(0.25f);
    // The count covers the tween with id 1 and the one without an id: having no id does not spare
    // a tween.
    EXPECT_EQ(m_Tweens.KillAllExcept({-100}), 2);
    EXPECT_TRUE(m_Tweens.IsTweening(-100));
    EXPECT_FALSE(m_Tweens.IsTweening(1));
    EXPECT_EQ(completes, 0);
    const float frozen = byId;
    Advance(1.f);
    EXPECT_EQ(kept, 1.f);
    EXPECT_EQ(byId, frozen);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenBasics, KillByIdTargetAndAllWithCompletion) {
    int marker = 0, other = 0;
    float a = 0, b = 0, c = 0;
    int completes = 0;
    m_Tweens.To(&a, 1.f, 1.f).SetTarget(&marker).OnComplete([&] { ++completes; });
    m_Tweens.To(&b, 1.f, 1.f).SetTarget(&other).SetId(5);
    m_Tweens.To(&c, 1.f, 1.f).SetId(5);
    EXPECT_TRUE(m_Tweens.IsTweening(&marker));
    EXPECT_EQ(m_Tweens.KillByTarget(&marker, true), 1);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(m_Tweens.IsTweening(&marker));
    // An id may be shared, and one tween can carry both a target and an id, so this reaches b and
    // c alike.
    EXPECT_EQ(m_Tweens.KillById(5), 2);
    EXPECT_EQ(m_Tweens.KillAll(), 0);
    EXPECT_EQ(b, 0.f);
}

TEST_F(TweenBasics, PausedTweenIsStillTweeningButNotPlaying) {
    float x = 0;
    th::Tween t = m_Tweens.To(&x, 1.f, 1.f).SetId(3).Pause();
    Advance(0.5f);
    EXPECT_EQ(x, 0.f);
    EXPECT_TRUE(m_Tweens.IsTweening(3));
    // The second argument narrows the question to tweens that are playing, so a paused one no
    // longer counts.
    EXPECT_FALSE(m_Tweens.IsTweening(3, true));
    t.Play();
    Advance(1.f);
    EXPECT_EQ(x, 1.f);
}

TEST_F(TweenBasics, CallbacksMayKillAndCreateTweensMidUpdate) {
    float a = 0, b = 0;
    // Sized once and never grown, because the tweens made below keep pointers to its elements.
    std::vector<float> spawned(600, 0.f);
    th::Tween tb = m_Tweens.To(&b, 1.f, 1.f);
    m_Tweens.To(&a, 1.f, 0.5f).OnComplete([&] {
        tb.Kill();
        for (float& s : spawned) m_Tweens.To(&s, 1.f, 0.5f); // grows the pool mid-walk
    });
    // The tween on b was made first and so has had its turn when the callback of a kills it.
    Advance(0.5f);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(spawned[0], 0.f) << "tweens made during an update start on the next one";
    Advance(0.5f);
    for (float s : spawned) ASSERT_EQ(s, 1.f);
}

TEST_F(TweenBasics, HandleTurnsInvalidWhenItsSlotIsReused) {
    float x = 0, y = 0;
    th::Tween old = m_Tweens.To(&x, 1.f, 0.1f);
    // Ends the first tween, so its slot is free for the next one made.
    Advance(0.2f);
    th::Tween fresh = m_Tweens.To(&y, 1.f, 1.f);
    EXPECT_FALSE(old.IsActive());
    old.Kill(true); // must not touch the new tween in the same slot
    // Calls through an old handle have no effect, so the id must not show up on the new tween,
    // which the HasId check confirms.
    old.SetId(9);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh.HasId());
    EXPECT_EQ(y, 0.f);
}

TEST_F(TweenBasics, PoolReusesSlotsInSteadyState) {
    std::vector<float> values(200, 0.f);
    for (int round = 0; round < 20; ++round) {
        for (float& v : values) m_Tweens.To(&v, 1.f, 0.1f);
        Advance(0.2f);
    }
    // Twenty rounds make 4000 tweens, but at most 200 are alive at once. The pool therefore stays
    // at a single chunk as long as ended tweens give their slots back.
    EXPECT_EQ(m_Tweens.Capacity(), th::TweenSystem::k_ChunkSize);
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

// ---- Goto

TEST_F(TweenBasics, GotoJumpsAndPausesOrPlaysOn) {
    float x = 0;
    th::Tween t = m_Tweens.To(&x, 4.f, 2.f).SetEase(eEase::Linear).SetDelay(10.f);
    t.Goto(1.f); // the delay is skipped
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(t.IsPlaying());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 2);
    // With true the tween plays on after the jump; without it, as above, it stays paused.
    t.Goto(0.5f, true);
    EXPECT_FLOAT_EQ(x, 1);
    // The value moves 4 in 2 s, so half a second adds 1.
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 2);
    bool done = false;
    // A target time past the end is cut to the end, which completes the tween even though the jump
    // does not ask it to play.
    t.OnComplete([&] { done = true; }).Goto(5.f);
    EXPECT_EQ(x, 4.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}

// ---- Clocks and update kinds

TEST_F(TweenBasics, DelayedTweenUnderTimeScaleZero) {
    m_Engine.GetTime().TimeScale = 0;
    float scaled = 0, real = 0;
    bool scaledStarted = false;
    m_Tweens.To(&scaled, 1.f, 0.5f).SetDelay(0.5f).OnStart([&] { scaledStarted = true; });
    // SetUpdate(true) puts the tween on unscaled time, so a time scale of zero does not hold it
    // back, and that goes for its delay too.
    th::Tween r = m_Tweens.To(&real, 1.f, 0.5f).SetDelay(0.5f).SetUpdate(true);
    // Fifteen frames are 0.25 s, still inside the 0.5 s delay.
    Frames(15);
    EXPECT_FALSE(scaledStarted);
    EXPECT_EQ(real, 0.f);
    // The total of 61 frames is about 1.017 s, just past the delay and duration together. The
    // scaled tween has not even left its delay.
    Frames(46);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_FALSE(scaledStarted);
    EXPECT_EQ(real, 1.f);
    EXPECT_FALSE(r.IsActive());
}

TEST_F(TweenBasics, UpdateKindsFollowTheirPhase) {
    float normal = 0, fixed = 0, late = 0;
    m_Tweens.To(&normal, 1.f, 1.f).SetEase(eEase::Linear);
    m_Tweens.To(&fixed, 1.f, 1.f).SetEase(eEase::Linear).SetUpdate(eTweenUpdate::Fixed);
    m_Tweens.To(&late, 1.f, 1.f).SetEase(eEase::Linear).SetUpdate(eTweenUpdate::Late);
    // The fixed tween moves by whole physics steps only, so it shows 0.04 and the remaining 0.01 s
    // is not in its value yet.
    m_Engine.Step(0.05f); // two physics steps of 0.02 s
    EXPECT_FLOAT_EQ(normal, 0.05f);
    EXPECT_FLOAT_EQ(fixed, 0.04f);
    EXPECT_FLOAT_EQ(late, 0.05f);
}

// A component that reads the values during the frame's hooks.
class Probe : public th::Component {
public:
    // Not owned; it must be set before the first frame, because LateUpdate reads through it
    // without a check.
    float* Value = nullptr;
    float SeenInLate = -1;
    void LateUpdate() override {
        th::Component::LateUpdate();
        SeenInLate = *Value;
    }
};

TEST_F(TweenBasics, FrameTweensRunBeforeAfterFrameHooksAndLateOnesAfter) {
    float normal = 0, late = 0;
    auto* o = m_Engine.CreateObject("Probe");
    auto* pn = o->AddComponent<Probe>();
    auto* pl = o->AddComponent<Probe>();
    pn->Value = &normal;
    pl->Value = &late;
    m_Tweens.To(&normal, 1.f, 1.f).SetEase(eEase::Linear);
    m_Tweens.To(&late, 1.f, 1.f).SetEase(eEase::Linear).SetUpdate(eTweenUpdate::Late);
    m_Engine.Step(0.25f);
    EXPECT_FLOAT_EQ(pn->SeenInLate, 0.25f);
    // The late tween had not run yet when the hook read its value, but it has by the end of the
    // same frame, as the next check shows.
    EXPECT_FLOAT_EQ(pl->SeenInLate, 0.f);
    EXPECT_FLOAT_EQ(late, 0.25f);
}

// ---- Targets that die

TEST_F(TweenBasics, DestroyedTargetStopsWithoutCallbacks) {
    auto* o = m_Engine.CreateObject("Lid");
    th::Transform& tr = o->GetTransform();
    Counters moveCalls, customCalls;
    th::Tween move = m_Tweens.Move(tr, Vector3(0, 5, 0), 1.f);
    moveCalls.Hook(move);
    float unrelated = 0;
    // The target can be any object and need not be what the tween writes to. Destroying it stops
    // this tween although the float it drives still exists.
    th::Tween custom = m_Tweens.To(&unrelated, 1.f, 1.f).SetTarget(o);
    customCalls.Hook(custom);
    Frames(6);
    ASSERT_EQ(moveCalls.Start, 1);
    EXPECT_TRUE(m_Tweens.IsTweening(&tr));
    m_Engine.DestroyImmediate(o);
    // Taken after the destruction, so any later call or write would show up as a difference.
    const int updates = moveCalls.Update;
    const float frozen = unrelated;
    Frames(60);
    EXPECT_EQ(moveCalls.Update, updates);
    // Losing the target is neither a completion nor a kill, so code that relies on these callbacks
    // for clean-up will not be told.
    EXPECT_EQ(moveCalls.Complete + moveCalls.Kill + customCalls.Complete + customCalls.Kill, 0);
    EXPECT_EQ(unrelated, frozen);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

TEST_F(TweenBasics, KillCompletingADeadTargetRunsNothing) {
    auto* o = m_Engine.CreateObject("Gone");
    Counters c;
    th::Tween t = m_Tweens.ScaleTo(o->GetTransform(), Vector3(2), 1.f);
    c.Hook(t);
    m_Engine.DestroyImmediate(o);
    // The tween is still counted as killed, but completing it must not write to the destroyed
    // transform or run callbacks. No frame ran before this, so OnStart has not run either.
    EXPECT_EQ(m_Tweens.KillAll(true), 1);
    EXPECT_EQ(c.Start + c.Update + c.Complete + c.Kill, 0);
}

// ---- Transform helpers and the facade

TEST_F(TweenBasics, TransformHelpersUseTheTransformAsTarget) {
    auto* parent = m_Engine.CreateObject("Parent");
    auto* child = m_Engine.CreateObject("Child", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    m_Tweens.MoveLocal(child->GetTransform(), Vector3(1, 0, 0), 0.5f);
    // Move drives the world position and MoveLocal the position under the parent, so the child
    // still ends at local (1, 0, 0) while its parent travels.
    m_Tweens.Move(parent->GetTransform(), Vector3(0, 0, 3), 0.5f);
    m_Tweens.ScaleTo(child->GetTransform(), Vector3(2), 0.5f);
    Frames(31);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(parent->GetTransform().Position(), Vector3(0, 0, 3));
    EXPECT_EQ(child->GetTransform().LocalScale(), Vector3(2));
    m_Tweens.MoveLocal(child->GetTransform(), Vector3(5, 0, 0), 0.5f);
    // The earlier tweens have ended by now, so the count of 1 is the new one. It is found by its
    // transform although no target was set here, since the helper does that.
    EXPECT_EQ(m_Tweens.KillByTarget(&child->GetTransform()), 1);
}

TEST_F(TweenBasics, FacadeReachesTheCurrentEnginesSystem) {
    float x = 0;
    th::Tween t = th::Tweens::To(&x, 1.f, 0.5f)
                      .SetEase(eEase::OutBack)
                      .SetDelay(0.5f)
                      .SetLoops(2, eLoopType::Yoyo)
                      .SetId(7);
    EXPECT_TRUE(th::Tweens::IsTweening(7));
    EXPECT_EQ(&th::Tweens::System(), &m_Tweens);
    // The 0.5 s delay and two cycles of 0.5 s take 1.5 s, and 121 frames are about 2.02 s. The
    // second yoyo cycle runs back, so the value ends at 0.
    Frames(121);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(x, 0.f);
}

// Plain float tweens are advanced from dense arrays; everything they do must match the slot path
// that tweens with callbacks take. Each case runs a plain tween beside a twin forced onto the
// slot path by a no-op OnUpdate, drives both alike and compares them every frame.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/tween/TweenFixture.h"

using th::eEase;
using th::eLoopType;
using th::eTweenUpdate;

namespace {

struct LaneCase {
    const char* Name;
    eEase Ease;
    int Loops;
    eLoopType Type;
    float Delay, Duration;
    bool Setter, Unscaled;
};

const LaneCase k_LaneCases[] = {
    {"restart-endless", eEase::OutQuad, -1, eLoopType::Restart, 0, 0.5f, false, false},
    {"yoyo-3", eEase::InOutSine, 3, eLoopType::Yoyo, 0.1f, 0.3f, false, false},
    {"incremental-4", eEase::Linear, 4, eLoopType::Incremental, 0, 0.25f, true, false},
    {"unset-once", eEase::Unset, 1, eLoopType::Restart, 0.2f, 1.f, true, false},
    {"bounce-unscaled", eEase::OutBounce, -1, eLoopType::Yoyo, 0, 0.4f, false, true},
    {"elastic-setter", eEase::InOutElastic, 2, eLoopType::Restart, 0, 0.7f, true, true},
};

void PrintTo(const LaneCase& i_C, std::ostream* o_Os) { *o_Os << i_C.Name; }

// Frames: a mix of steps, one that is zero and one that crosses whole cycles.
const float k_Steps[] = {1.f / 60, 1.f / 60, 0.f, 0.05f, 1.f / 30, 0.9f, 1.f / 60, 0.02f};

} // namespace

class FastLane : public TweenFixture, public ::testing::WithParamInterface<LaneCase> {
protected:
    float m_Lane = 0, m_Slot = 0;
    th::Tween m_L, m_S;

    th::Tween Make(float* i_V, bool i_Twin) {
        const LaneCase& c = GetParam();
        th::Tween t = c.Setter ? m_Tweens.To([i_V] { return *i_V; }, [i_V](const float& x) { *i_V = x; },
                                             10.f, c.Duration)
                               : m_Tweens.To(i_V, 10.f, c.Duration);
        t.SetEase(c.Ease).SetLoops(c.Loops, c.Type).SetDelay(c.Delay).SetId(7);
        if (c.Unscaled) t.SetUpdate(true);
        if (i_Twin) t.OnUpdate([] {});
        return t;
    }
    void Step(int i_Frame) {
        const float dt = k_Steps[i_Frame % std::size(k_Steps)];
        if (GetParam().Unscaled)
            m_Tweens.Update(eTweenUpdate::Normal, 0.f, dt);
        else
            m_Tweens.Update(eTweenUpdate::Normal, dt, dt);
    }
    void ExpectSame(int i_Frame) {
        ASSERT_FLOAT_EQ(m_Lane, m_Slot) << "frame " << i_Frame;
        ASSERT_EQ(m_L.IsActive(), m_S.IsActive()) << "frame " << i_Frame;
        ASSERT_EQ(m_L.IsPlaying(), m_S.IsPlaying()) << "frame " << i_Frame;
        ASSERT_FLOAT_EQ(m_L.Elapsed(), m_S.Elapsed()) << "frame " << i_Frame;
        ASSERT_EQ(m_L.CompletedLoops(), m_S.CompletedLoops()) << "frame " << i_Frame;
    }
};

// Handle calls in between frames take a tween off the lane and back on; the twins must not drift.
TEST_P(FastLane, MatchesTheSlotPathThroughHandleCalls) {
    m_L = Make(&m_Lane, false);
    m_S = Make(&m_Slot, true);
    for (int f = 0; f < 120; ++f) {
        switch (f) {
            case 10:
                m_L.Pause();
                m_S.Pause();
                break;
            case 14:
                m_L.Play();
                m_S.Play();
                break;
            case 20:
                m_L.SetEase(eEase::InCubic);
                m_S.SetEase(eEase::InCubic);
                break;
            case 30:
                m_L.Goto(0.15f, true);
                m_S.Goto(0.15f, true);
                break;
            case 40: m_Tweens.PauseById(7); break;
            case 43: m_Tweens.PlayById(7); break;
            case 50:
                m_L.SetLoops(-1, eLoopType::Yoyo);
                m_S.SetLoops(-1, eLoopType::Yoyo);
                break;
            default: break;
        }
        Step(f);
        ExpectSame(f);
    }
    m_Tweens.KillById(7, true);
    ExpectSame(120);
    EXPECT_FALSE(m_L.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, FastLane, ::testing::ValuesIn(k_LaneCases), [](const auto& i_Info) {
    std::string n = i_Info.param.Name;
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
});

using FastLaneOrder = TweenFixture;

// Tweens still run in creation order: the last-made tween on a shared value wins whichever path
// either takes, and a setter that kills a later tween stops it before its turn in that frame.
TEST_F(FastLaneOrder, CreationOrderHoldsAcrossPathsAndKillsTakeEffectMidFrame) {
    // i_AllSlot puts every tween on the slot path: the reference the mixed run must match.
    auto run = [&](bool i_AllSlot) {
        th::TweenSystem tweens;
        std::vector<float> v(3, 0.f);
        auto plain = [&](th::Tween t) { return i_AllSlot ? t.OnUpdate([] {}) : t; };
        tweens.To(&v[0], 1.f, 1.f).SetEase(eEase::Linear).OnUpdate([] {});
        plain(tweens.To(&v[0], 5.f, 1.f).SetEase(eEase::Linear)); // last on v[0]: reads and wins
        plain(tweens.To(&v[1], 5.f, 1.f).SetEase(eEase::Linear));
        tweens.To(&v[1], 1.f, 1.f).SetEase(eEase::Linear).OnUpdate([] {});
        th::Tween victim;
        bool kill = false;
        plain(tweens.To([] { return 0.f; },
                        [&](const float&) {
                            if (kill) victim.Kill();
                        },
                        1.f, 10.f));
        victim = plain(tweens.To(&v[2], 1.f, 1.f).SetEase(eEase::Linear));
        for (int i = 0; i < 3; ++i) tweens.Update(eTweenUpdate::Normal, 0.1f, 0.1f);
        const float before = v[2];
        kill = true;
        tweens.Update(eTweenUpdate::Normal, 0.1f, 0.1f);
        EXPECT_FLOAT_EQ(v[2], before); // killed before its turn
        EXPECT_FALSE(victim.IsActive());
        return v;
    };
    const std::vector<float> mixed = run(false), reference = run(true);
    EXPECT_FLOAT_EQ(mixed[0], 0.1f + 4.9f * 0.4f);
    EXPECT_FLOAT_EQ(mixed[1], 0.5f + 0.5f * 0.4f); // its start is what the lane tween wrote first
    EXPECT_EQ(mixed, reference);
}

// Nesting a waiting tween in a sequence and killing others move lane entries within the active
// list; the moved tweens keep their state and their handles keep reaching them.
TEST_F(FastLaneOrder, MovedEntriesKeepTheirStateAndHandles) {
    std::vector<float> lane(6, 0.f), ref(6, 0.f);
    th::Tween waiting = m_Tweens.To(&lane[0], 1.f, 1.f).SetDelay(5);
    std::vector<th::Tween> l, r;
    for (int i = 1; i < 6; ++i) {
        l.push_back(m_Tweens.To(&lane[i], float(i), 0.5f).SetLoops(-1, eLoopType::Yoyo));
        r.push_back(m_Tweens.To(&ref[i], float(i), 0.5f).SetLoops(-1, eLoopType::Yoyo).OnUpdate([] {}));
    }
    Advance(0.07f, 4);
    th::Sequence seq = m_Tweens.CreateSequence();
    seq.Append(waiting); // leaves the active list ahead of every lane entry
    l[1].Kill();
    r[1].Kill();
    Advance(0.07f, 3); // the kill compacts the list
    l[3].Goto(0.2f, true);
    r[3].Goto(0.2f, true);
    for (int f = 0; f < 20; ++f) {
        Advance(0.03f);
        for (int i = 0; i < 5; ++i) {
            ASSERT_FLOAT_EQ(lane[i + 1], ref[i + 1]) << "tween " << i << " frame " << f;
            ASSERT_FLOAT_EQ(l[i].Elapsed(), r[i].Elapsed());
        }
    }
    EXPECT_EQ(m_Tweens.KillAll(), 9); // 4 + 4 + the sequence
}

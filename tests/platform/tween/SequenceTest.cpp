/*
 * Drives sequences in ticks of mostly 0.25 s and checks nested tween values together with a log of
 * the callbacks that ran. Tick numbers the step before it advances the system, and Note writes
 * that number beside each name, so one comparison of m_Log covers which callbacks ran, their order
 * and their timing. The cases go through building a timeline, looping it, killing it, delaying it,
 * jumping within it and adding to it too late.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/TweenSystem.h"
#include "tests/platform/tween/TweenFixture.h"

using th::eEase;
using th::eLoopType;

namespace {
class SequenceTest : public TweenFixture {
protected:
    std::vector<std::string> m_Log;
    int m_Step = 0;
    // The name is copied into the callback, but m_Step is read when the callback runs, so the
    // entry shows the tick of the call and not of its creation.
    std::function<void()> Note(std::string i_What) {
        return [this, i_What] { m_Log.push_back(i_What + "@" + std::to_string(m_Step)); };
    }
    void Tick(float i_Dt = 0.25f) {
        ++m_Step;
        Advance(i_Dt);
    }
    // Linear easing makes expected values equal to the elapsed share of the duration times the end
    // value.
    th::Tween Linear(float* i_V, float i_End, float i_D) {
        return m_Tweens.To(i_V, i_End, i_D).SetEase(eEase::Linear);
    }
};
} // namespace

TEST_F(SequenceTest, TimelineWithInsertedTweensAndCallbacks) {
    float a = 0, b = 0, c = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    th::Tween ta = Linear(&a, 1, 1);
    s.Append(ta)                       // 0 .. 1
        .AppendCallback(Note("end-a")) // 1
        .AppendInterval(0.5f)
        .Append(Linear(&b, 2, 1))          // 1.5 .. 2.5
        .Insert(0.5f, Linear(&c, 1, 0.5f)) // 0.5 .. 1
        .InsertCallback(0.25f, Note("quarter"))
        .InsertCallback(0, Note("zero"))
        .OnComplete(Note("done"));
    EXPECT_EQ(m_Tweens.ActiveCount(), 1u) << "nested tweens are not top-level tweens";
    // Only the appended parts add up here: 1 + 0.5 + 1 = 2.5. The inserted tween ends at 1 and so
    // does not lengthen the timeline.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Tick(); // 0.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(c, 0.f);
    Tick(); // 0.5
    Tick(); // 0.75
    EXPECT_FLOAT_EQ(c, 0.5f);
    Tick(); // 1.0
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(b, 0.f);
    while (m_Step < 8) Tick(); // 2.0
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_TRUE(ta.IsActive()) << "a nested tween lives as long as its sequence";
    Tick();
    Tick(); // 2.5
    EXPECT_EQ(b, 2.f);
    // Callbacks run in timeline order, not in the order they were added: "zero" was inserted last
    // yet comes first. One that sits exactly on a tick's end belongs to that tick, so "quarter" at
    // 0.25 s is logged in tick 1.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"zero@1", "quarter@1", "end-a@4", "done@10"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(ta.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    float a = 0;
    int steps = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1))
        .InsertCallback(0.5f, Note("mid"))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Note("done"));
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Tick();
        seen.push_back(a);
    }
    // The fourth tick shows 1 and not 0: a cycle that ends exactly on a tick keeps its end value,
    // and the rewind shows in the next one.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"mid@2", "mid@6", "done@8"}));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    float a = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1)).InsertCallback(0.5f, Note("mid")).SetLoops(2, eLoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Tick();
        seen.push_back(a);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    // The way back crosses 0.5 at 1.5 s, which is tick 6, so the callback runs in both directions.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"mid@2", "mid@6"}));
}

TEST_F(SequenceTest, KillByIdCompletingRunsTheRestOfTheTimeline) {
    float a = 0, b = 0;
    th::Tween tb = Linear(&b, 1, 1);
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1)).Append(tb).AppendCallback(Note("last")).SetId(4).OnComplete(Note("done"));
    Tick();
    tb.Kill(); // nested: only its sequence can stop it
    EXPECT_TRUE(tb.IsActive());
    EXPECT_TRUE(m_Tweens.IsTweening(4));
    // The count is 1 because nested tweens are not counted apart from their sequence. Completion
    // happens inside this call, so both log entries still carry tick 1.
    EXPECT_EQ(m_Tweens.KillById(4, true), 1);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"last@1", "done@1"}));
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(m_Tweens.IsTweening(4));
}

TEST_F(SequenceTest, KillWithoutCompletingStopsEverything) {
    float a = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1)).AppendCallback(Note("last")).OnComplete(Note("done"));
    Tick();
    s.Kill();
    Tick(1.f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(SequenceTest, DelaysOfTheSequenceAndOfNestedTweensAddUp) {
    float a = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1).SetDelay(0.5f)).SetDelay(1.f);
    // The nested delay counts towards the duration, 0.5 + 1, while the sequence's own delay does
    // not.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // This uses up the 1 s delay and 0.25 s of the nested one, so the value has not moved yet.
    Tick(1.25f);
    EXPECT_EQ(a, 0.f);
    Tick(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, GotoBackwardsRewindsLaterTweens) {
    float a = 0, b = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1)).Append(Linear(&b, 1, 1)).InsertCallback(1.5f, Note("cb"));
    s.Goto(1.5f);
    EXPECT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.Goto(0.5f, true);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.f);
    EXPECT_TRUE(m_Log.empty()) << "jumps skip timeline callbacks";
    // Playing on from 0.5 reaches exactly 1.5, so the callback that the jumps passed over runs
    // now.
    Tick(1.f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"cb@1"}));
}

TEST_F(SequenceTest, EntriesAfterTheStartAreRefused) {
    float a = 0, late = 0;
    th::Sequence s = m_Tweens.CreateSequence();
    s.Append(Linear(&a, 1, 1));
    Tick();
    th::Tween t = Linear(&late, 1, 1);
    // The sequence has already been updated once, so its timeline is closed: the duration stays 1
    // and t remains a top-level tween.
    s.Append(t);
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Tick();
    EXPECT_FLOAT_EQ(late, 0.25f) << "a refused tween plays on its own";
}

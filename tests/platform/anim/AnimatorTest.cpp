/*
 * Checks how an Animator keeps its named parameters, trigger latches and state clock, through its
 * public calls and the lines it logs. The tests build a player object in a fresh engine, act on
 * the component directly or through engine steps, then read the values back. Refused calls show up
 * only in the log, so LogCapture must already be installed when such a call runs. Those log checks
 * apply only where logging is compiled in; the value checks hold in either build.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using th::Animator;
using th::eAnimatorParameterType;

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so it must
// stay where it was built, and nested captures must end in reverse order for the right sink to
// come back.
struct LogCapture {
    std::vector<std::string> Lines;
    // The sink that was active before, put back by the destructor so later tests log as usual.
    th::Log::Sink Previous;
    LogCapture() {
        Previous = th::Log::SetSink([this](th::eLogLevel, std::string_view l) { Lines.emplace_back(l); });
    }
    ~LogCapture() { th::Log::SetSink(Previous); }
};

// Assigns the declared parameters while the creation batch is still open; the batch closes on
// return, so callers receive an animator whose declarations are already in place. The engine owns
// the object, so the pointer is good only while i_E lives.
Animator* MakeAnimator(th::Engine& i_E, std::vector<th::AnimatorParameter> i_Declared = {}) {
    th::Engine::CreationBatch batch(i_E);
    auto* a = i_E.CreateObject("Player")->AddComponent<Animator>();
    a->Parameters = std::move(i_Declared);
    return a;
}

} // namespace

// Each row runs one call and then reads every kind back; later rows see the earlier ones' effects.
TEST(Animator, ParameterSemantics) {
    // None makes no call, which lets a row check a parameter's starting value or an unknown name
    // by reads alone.
    enum class Op { SetBool, SetFloat, SetInteger, SetTrigger, ResetTrigger, Consume, None };
    struct Row {
        const char* What;
        Op Do;
        const char* Name;
        // Argument for the setters; for Consume it is instead the expected result, 1 for a trigger
        // that was found and 0 for none.
        float Value;
        // Expected reads of Name afterwards.
        bool Bool;
        float Float;
        int Int;
        // Covers only the call named by Do, not the read-backs, which may clash in type
        // themselves.
        bool Warns;
        bool Exists;
    };
    // Order matters because one animator serves the whole table. Speed starts at 1.5, becomes 12.5
    // in the "set float" row, and must still read 12.5 after the bool and integer setters are
    // refused. Likewise the second consume of Action finds nothing only because the row before it
    // cleared the trigger.
    const Row rows[] = {
        {"declared bool starts at its default", Op::None, "Holding", 0, true, 0, 0, false, true},
        {"declared float starts at its default", Op::None, "Speed", 0, false, 1.5f, 0, false, true},
        {"unknown reads as zero and is not created", Op::None, "Missing", 0, false, 0, 0, false, false},
        {"set bool creates it", Op::SetBool, "Running", 1, true, 0, 0, false, true},
        {"set bool again", Op::SetBool, "Running", 0, false, 0, 0, false, true},
        {"set float", Op::SetFloat, "Speed", 12.5f, false, 12.5f, 0, false, true},
        {"set integer creates it", Op::SetInteger, "Lives", 3, false, 0, 3, false, true},
        {"float setter on a bool is ignored", Op::SetFloat, "Holding", 2, true, 0, 0, true, true},
        {"bool setter on a float is ignored", Op::SetBool, "Speed", 1, false, 12.5f, 0, true, true},
        {"integer setter on a float is ignored", Op::SetInteger, "Speed", 7, false, 12.5f, 0, true, true},
        {"trigger setter on a bool is ignored", Op::SetTrigger, "Holding", 0, true, 0, 0, true, true},
        {"set trigger; GetBool reads it", Op::SetTrigger, "Action", 0, true, 0, 0, false, true},
        {"set trigger twice is still one", Op::SetTrigger, "Action", 0, true, 0, 0, false, true},
        {"consume clears it", Op::Consume, "Action", 1, false, 0, 0, false, true},
        {"consume again finds nothing", Op::Consume, "Action", 0, false, 0, 0, false, true},
        {"reset trigger clears it", Op::SetTrigger, "Hit", 0, true, 0, 0, false, true},
        {"", Op::ResetTrigger, "Hit", 0, false, 0, 0, false, true},
        {"consume on a bool is refused", Op::Consume, "Holding", 0, true, 0, 0, true, true},
        {"reset trigger on an unknown name does nothing", Op::ResetTrigger, "Nope", 0, false, 0, 0, false,
         false},
    };

    th::Engine e;
    Animator* a = MakeAnimator(e, {{"Holding", eAnimatorParameterType::Bool, 0, 0, true},
                                   {"Speed", eAnimatorParameterType::Float, 1.5f, 0, false}});
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.What) + " / " + r.Name);
        // A new capture for each row, so a warning from one row can't satisfy the next.
        LogCapture log;
        bool consumed = false;
        switch (r.Do) {
            case Op::SetBool: a->SetBool(r.Name, r.Value != 0); break;
            case Op::SetFloat: a->SetFloat(r.Name, r.Value); break;
            case Op::SetInteger: a->SetInteger(r.Name, int(r.Value)); break;
            case Op::SetTrigger: a->SetTrigger(r.Name); break;
            case Op::ResetTrigger: a->ResetTrigger(r.Name); break;
            case Op::Consume: consumed = a->ConsumeTrigger(r.Name); break;
            case Op::None: break;
        }
        if (r.Do == Op::Consume) { EXPECT_EQ(consumed, r.Value != 0); }
        // Looks at the log before the getters below run, since reading a float parameter as a bool
        // is a clash that adds lines of its own.
        if (th::Log::k_Compiled) {
            EXPECT_EQ(!log.Lines.empty(), r.Warns) << (log.Lines.empty() ? "" : log.Lines[0]);
        }
        EXPECT_EQ(a->HasParameter(r.Name), r.Exists);
        // Reads of the other kinds are type clashes when the parameter exists; they read as zero.
        EXPECT_EQ(a->GetBool(r.Name), r.Bool);
        EXPECT_FLOAT_EQ(a->GetFloat(r.Name), r.Float);
        EXPECT_EQ(a->GetInteger(r.Name), r.Int);
    }
    // Hashes and names address the same parameters.
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Lives")), 3);
    a->SetBool(Animator::StringToHash("Running"), true);
    EXPECT_TRUE(a->GetBool("Running"));
    EXPECT_NE(Animator::StringToHash("Running"), Animator::StringToHash("Holding"));

    // Running, Lives, Action and Hit exist only because setters created them, so a reset drops
    // them and leaves the two declared parameters. Speed goes from 12.5 back to its declared 1.5.
    a->ResetParameters();
    EXPECT_EQ(a->ParameterCount(), 2u);
    EXPECT_TRUE(a->GetBool("Holding"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(a->HasParameter("Running"));
}

// A type clash names the call that was refused, by name or by hash alike.
TEST(Animator, TypeClashWarningNamesTheCall) {
    if (!th::Log::k_Compiled) GTEST_SKIP() << "logging is compiled out";
    th::Engine e;
    Animator* a = MakeAnimator(e, {{"Speed", eAnimatorParameterType::Float, 1.5f, 0, false}});
    const int speed = Animator::StringToHash("Speed");
    // Names and hashes are mixed on purpose: the expected text contains 'Speed' in both cases, so
    // a warning raised through a hash must still find the readable name.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetBool", [&] { a->SetBool("Speed", true); }},
        {"SetInteger", [&] { a->SetInteger(speed, 2); }},
        {"SetTrigger", [&] { a->SetTrigger("Speed"); }},
        {"ResetTrigger", [&] { a->ResetTrigger(speed); }},
        {"ConsumeTrigger", [&] { a->ConsumeTrigger("Speed"); }},
        {"GetInteger", [&] { a->GetInteger("Speed"); }},
    };
    for (const auto& [op, call] : calls) {
        LogCapture log;
        call();
        // Exactly one line per refused call. The assertion is fatal because the next check indexes
        // the first line.
        ASSERT_EQ(log.Lines.size(), 1u) << op;
        // For the first entry the text looked for is "SetBool on float parameter 'Speed'".
        EXPECT_NE(log.Lines[0].find(std::string(op) + " on float parameter 'Speed'"), std::string::npos)
            << log.Lines[0];
    }
    // None of the refused writes may have touched the declared default.
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
}

namespace {
// Pose code: consumes the "Action" trigger once per frame and counts what it saw.
class LidPose : public th::Component {
public:
    int Seen = 0;
    void Update() override {
        Component::Update();
        // The consuming read also clears the trigger, so Seen rises at most once per set, however
        // many frames follow.
        if (GetComponent<Animator>()->ConsumeTrigger("Action")) ++Seen;
    }
};
} // namespace

// Drives the trigger through real frames, with LidPose as the only consumer. Seen is the running
// total, so each expected value includes the earlier phases.
TEST(Animator, EachTriggerIsConsumedOnceAcrossFrames) {
    th::Engine e;
    Animator* a = MakeAnimator(e);
    auto* pose = a->GetGameObject().AddComponent<LidPose>();
    a->SetTrigger("Action");
    a->SetTrigger("Action"); // two sets before a read are one trigger
    e.Step(1.f / 60);
    e.Step(1.f / 60);
    // Two frames ran but only the first found the trigger set.
    EXPECT_EQ(pose->Seen, 1);
    a->SetTrigger("Action");
    e.Step(1.f / 60);
    EXPECT_EQ(pose->Seen, 2);

    // A disabled reader leaves the trigger set until someone consumes it.
    pose->SetEnabled(false);
    a->SetTrigger("Action");
    e.Step(1.f / 60);
    EXPECT_TRUE(a->GetBool("Action"));
    pose->SetEnabled(true);
    e.Step(1.f / 60);
    EXPECT_EQ(pose->Seen, 3);
    EXPECT_FALSE(a->GetBool("Action"));
}

// Follows one clock through running, pausing, reversing and restarting. Every phase starts from
// the time the previous one left, so the steps can't be reordered.
TEST(Animator, StateClockRunsAtSpeedWhileEnabled) {
    th::Engine e;
    Animator* a;
    {
        // State is filled in before the batch closes, and the animator is then expected to start
        // in it.
        th::Engine::CreationBatch batch(e);
        a = e.CreateObject("Player")->AddComponent<Animator>();
        a->State = "Idle";
    }
    EXPECT_EQ(a->CurrentState(), "Idle");
    a->SetState("Run");
    EXPECT_TRUE(a->IsInState("Run"));
    a->Speed = 2;
    // Ten steps of 0.05 s at speed 2 give 10 x 0.05 x 2 = 1.0. The comparison has a tolerance
    // because the sum is built from rounded floats.
    for (int i = 0; i < 10; ++i) e.Step(0.05f);
    EXPECT_NEAR(a->StateTime(), 1.0f, 1e-4f);

    a->SetEnabled(false);
    // Had the clock kept running, this step would have added another 1.0.
    e.Step(0.5f);
    EXPECT_NEAR(a->StateTime(), 1.0f, 1e-4f);
    a->SetBool("Running", true); // parameters still work while disabled
    EXPECT_TRUE(a->GetBool("Running"));

    a->SetEnabled(true);
    a->Speed = -4;
    // 1.0 + 0.5 x -4 would be -1, so the clock has to stop at exactly zero.
    e.Step(0.5f);
    EXPECT_EQ(a->StateTime(), 0.f); // never below zero
    a->Speed = 1;
    // Moves the clock off zero first, otherwise the restart below would prove nothing.
    e.Step(0.25f);
    a->SetState("Run"); // re-entering restarts the clock
    EXPECT_EQ(a->StateTime(), 0.f);
}

// Reads an Animator through its registered type description, as data files do. The component is
// made without an engine or a game object, so only its fields are checked, not what waking does
// with them.
TEST(Animator, LoadsDeclaredParametersFromData) {
    th::RegisterAnimTypes();
    // Registering a second time must leave the type usable, which the lookup below relies on.
    th::RegisterAnimTypes();
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("Animator");
    ASSERT_NE(info, nullptr);
    auto made = info->Create();
    th::LoadContext ctx("player.json", nullptr);
    info->Read(*made, th::Json::parse(R"({"Speed": 0.5, "State": "Idle", "Parameters": [
        {"Name": "Running", "Type": "Bool", "DefaultBool": true},
        {"Name": "Speed", "Type": "Float", "DefaultFloat": 2},
        {"Name": "Action", "Type": "Trigger"}]})"),
               ctx, {});
    auto& a = static_cast<Animator&>(*made);
    EXPECT_EQ(a.Speed, 0.5f);
    ASSERT_EQ(a.Parameters.size(), 3u);
    EXPECT_EQ(a.Parameters[2].Type, eAnimatorParameterType::Trigger);

    auto other = info->Create();
    th::LoadContext bad("player.json", nullptr);
    // A misspelt enumerator is an error, not a silent fall back to some default type.
    EXPECT_THROW(
        info->Read(*other, th::Json::parse(R"({"Parameters": [{"Name": "X", "Type": "Flaot"}]})"), bad, {}),
        th::AssetError);
}

// The first declaration wins: Running stays a bool that reads true, and the later float with
// default 3 is dropped.
TEST(Animator, DuplicateDeclarationsAreReported) {
    th::Engine e;
    // Installed before the animator is made, so a report given during creation is caught too.
    LogCapture log;
    Animator* a = MakeAnimator(e, {{"Running", eAnimatorParameterType::Bool, 0, 0, true},
                                   {"Running", eAnimatorParameterType::Float, 3, 0, false}});
    EXPECT_EQ(a->ParameterCount(), 1u);
    EXPECT_TRUE(a->GetBool("Running"));
    if (th::Log::k_Compiled) {
        ASSERT_FALSE(log.Lines.empty());
        EXPECT_NE(log.Lines[0].find("parameter 'Running' is declared twice"), std::string::npos);
    }
}

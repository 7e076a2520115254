// Every kind of hook and callback the engine calls throws once, from a component that runs before
// another one on the same object: the report names the hook and its owner, the scene load, the
// frame and the drain complete, and the component after it still gets the same call.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "kit/core/MainThreadDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"

namespace th {
namespace {

constexpr float k_Frame = 0.02f; // one physics step per frame

using Journal = std::vector<std::string>;

// Takes every hook and callback and hands its name to Hit.
class HookProbe : public Component {
public:
    Event<>* Ping = nullptr;
    Button* Target = nullptr;

    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override {
        Ping->Add(this, &HookProbe::OnPing);
        Target->OnClick.Add(this, &HookProbe::OnClicked);
        StartRoutine(Steps());
        Invoke([this] { Hit("scheduled call"); }, 0);
        GetEngine().GetOrAddSystem<TweenSystem>().Move(GetTransform(), {0, 0, 0}, 0.05f).OnComplete([this] {
            Hit("tween callback");
        });
        Hit("Start");
    }
    void Update() override { Hit("Update"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
    void OnApplicationPause(bool) override { Hit("OnApplicationPause"); }
    void OnApplicationQuit() override { Hit("OnApplicationQuit"); }
    void OnTriggerEnter(Collider&) override { Hit("OnTriggerEnter"); }
    void OnCollisionEnter(const Collision&) override { Hit("OnCollisionEnter"); }
    void OnPing() { Hit("event handler"); }
    void OnClicked() { Hit("click listener"); }
    Routine Steps() {
        co_await WaitForFrame{};
        Hit("routine");
        co_await WaitUntil{[this] {
            Hit("routine wait condition");
            return true;
        }};
    }
    virtual void Hit(const char* i_Hook) = 0;
};

// Throws from the hook or callback named by In, once; runs before the witness in every walk.
class Thrower : public HookProbe {
public:
    static constexpr int k_ExecutionOrder = -10;
    std::string In;
    bool* Thrown = nullptr;
    void Hit(const char* i_Hook) override {
        if (In != i_Hook) return;
        In.clear();
        *Thrown = true;
        throw std::runtime_error(std::string("boom in ") + i_Hook);
    }
};

// Writes down what reached it.
class Witness : public HookProbe {
public:
    Journal* Log = nullptr;
    void Hit(const char* i_Hook) override { Log->push_back(i_Hook); }
};

// A level with the thrower and the witness on one object inside a trigger or touching a wall, a
// button both listen to, and a dispatcher; an old scene before it and a next one after it.
struct Stage {
    Journal Log;
    Event<> Ping;
    std::string ThrowIn;
    bool Thrown = false;
    bool Trigger = false;
    Engine E;
    Screen& Screen_ = E.AddSystem<Screen>();
    Input& In = E.AddSystem<Input>(&E);
    UiSystem& Ui = E.AddSystem<UiSystem>(E);
    VelmoraSDKSlim::MainThreadDispatcher* Dispatcher = nullptr;
    Thrower* Thrower_ = nullptr;

    Stage() {
        E.RegisterScene("Old", [](Engine& i_E, Scene&) { i_E.CreateObject("Old"); });
        E.RegisterScene("Next", [](Engine& i_E, Scene&) { i_E.CreateObject("Next"); });
        E.RegisterScene("Level", [this](Engine& i_E, Scene&) { BuildLevel(i_E); });
    }

    void BuildLevel(Engine& i_E) {
        GameObject* canvas = i_E.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* b = i_E.CreateObject("Button", canvas);
        auto* rect = b->AddComponent<RectTransform>();
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0, 0};
        rect->SizeDelta = {100, 100};
        b->AddComponent<Image>();
        auto* button = b->AddComponent<Button>();

        GameObject* o = i_E.CreateObject("Thrower");
        Thrower_ = o->AddComponent<Thrower>();
        Thrower_->In = ThrowIn;
        Thrower_->Thrown = &Thrown;
        Thrower_->Ping = &Ping;
        Thrower_->Target = button;
        auto* w = o->AddComponent<Witness>();
        w->Log = &Log;
        w->Ping = &Ping;
        w->Target = button;
        o->AddComponent<SphereCollider>()->SetIsTrigger(Trigger);
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        GameObject* wall = i_E.CreateObject("Wall");
        wall->GetTransform().SetPosition({0.6f, 0, 0});
        wall->AddComponent<BoxCollider>();

        Dispatcher = i_E.CreateObject("Dispatcher")->AddComponent<VelmoraSDKSlim::MainThreadDispatcher>();
    }
    void Frames(int i_N) {
        for (int i = 0; i < i_N; ++i) E.Step(k_Frame);
    }
};

struct HookCase {
    const char* Hook;
    // Makes the hook happen once the level is loaded and has run a few frames.
    std::function<void(Stage&)> Drive;
    const char* Owner = "Thrower on 'Thrower'";
    bool Trigger = false;
    const char* ReportedAs = nullptr; // the hook's name in the report, when not Hook
};

class HookThrows : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookThrows, IsReportedAndTheRestRuns) {
    const HookCase& c = GetParam();
    Stage s;
    s.ThrowIn = c.Hook;
    s.Trigger = c.Trigger;
    s.E.LoadScene("Old");
    test::LogCapture log;

    s.E.LoadScene("Level");
    ASSERT_EQ(s.E.ActiveScene().Name(), "Level");
    EXPECT_EQ(s.E.FindObject("Old"), nullptr);
    s.Frames(5);
    if (c.Drive) c.Drive(s);
    s.Frames(5);

    EXPECT_TRUE(s.Thrown) << "the case never reached its hook";
    EXPECT_TRUE(log.HasReport(eLogLevel::Error, {std::string(c.ReportedAs ? c.ReportedAs : c.Hook) + " of ",
                                                 c.Owner, "threw: boom in"}));
    EXPECT_NE(std::find(s.Log.begin(), s.Log.end(), c.Hook), s.Log.end()) << "the witness missed it";
    // The engine goes on: the level's per-frame walk still runs (unless it was left on purpose).
    const std::string& active = s.E.ActiveScene().Name();
    if (active == "Level") {
        const auto updates = std::count(s.Log.begin(), s.Log.end(), "Update");
        s.Frames(1);
        EXPECT_EQ(std::count(s.Log.begin(), s.Log.end(), "Update"), updates + 1);
    } else {
        EXPECT_EQ(active, "Next");
        EXPECT_NE(s.E.FindObject("Next"), nullptr);
    }
}

void Tap(Stage& s) {
    s.In.InjectPointer({50, 50}, true);
    s.Frames(1);
    s.In.InjectPointer({50, 50}, false);
    s.Frames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, HookThrows,
    ::testing::Values(HookCase{"Awake", nullptr}, HookCase{"OnEnable", nullptr}, HookCase{"Start", nullptr},
                      HookCase{"Update", nullptr}, HookCase{"FixedUpdate", nullptr},
                      HookCase{"LateUpdate", nullptr},
                      HookCase{"OnDisable", [](Stage& s) { s.E.LoadScene("Next"); }},
                      HookCase{"OnDestroy", [](Stage& s) { s.E.LoadScene("Next"); }},
                      HookCase{"OnApplicationPause", [](Stage& s) { s.E.SendApplicationPause(true); }},
                      HookCase{"OnApplicationQuit", [](Stage& s) { s.E.SendApplicationQuit(); }},
                      HookCase{"OnTriggerEnter", nullptr, "Thrower on 'Thrower'", true},
                      HookCase{"OnCollisionEnter", nullptr}, HookCase{"routine", nullptr},
                      HookCase{"routine wait condition", nullptr}, HookCase{"scheduled call", nullptr},
                      HookCase{"event handler", [](Stage& s) { s.Ping.Raise(); }},
                      HookCase{"tween callback", nullptr, "of 'Thrower'"},
                      HookCase{"click listener", Tap, "Thrower on 'Thrower'", false, "event handler"},
                      HookCase{"queued action",
                               [](Stage& s) {
                                   s.Dispatcher->Enqueue([t = s.Thrower_] { t->Hit("queued action"); });
                                   s.Dispatcher->Enqueue([&s] { s.Log.push_back("queued action"); });
                               },
                               "MainThreadDispatcher on 'Dispatcher'"}),
    [](const auto& i_Info) {
        std::string name;
        for (char ch : std::string(i_Info.param.Hook))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

} // namespace
} // namespace th

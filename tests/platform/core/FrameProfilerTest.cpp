// The frame profiler sees every hook call, scheduled call and system phase under its hook and its
// owner's type, and nothing once detached.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FrameProfiler.h"

using namespace th;

namespace {
struct Mover : Component {
    void Start() override {
        InvokeRepeating([] {}, 0.f, 0.05f, "tick");
    }
    void FixedUpdate() override {}
    void Update() override {}
};
struct Sampler : EngineSystem {
    void OnFrameBegin(float) override {}
};

long CallsOf(const FrameProfiler& i_P, const std::string& i_Hook, const std::string& i_TypePart) {
    for (const auto& e : i_P.Entries())
        if (e.Hook == i_Hook && e.Type.find(i_TypePart) != std::string::npos) return e.Calls;
    return 0;
}
} // namespace

TEST(FrameProfiler, CountsEveryHookCallAndPhaseWhileAttached) {
    Engine e;
    e.AddSystem<Sampler>();
    e.CreateObject("A")->AddComponent<Mover>();
    e.CreateObject("B")->AddComponent<Mover>();
    FrameProfiler p;
    e.SetProfiler(&p);
    for (int i = 0; i < 10; ++i) e.Step(0.02f); // one physics step a frame
    EXPECT_EQ(CallsOf(p, "FixedUpdate", "Mover"), 20);
    EXPECT_EQ(CallsOf(p, "Update", "Mover"), 20);
    EXPECT_EQ(CallsOf(p, "OnFrameBegin", "Sampler"), 10);
    EXPECT_EQ(CallsOf(p, "end of frame", "Engine"), 10);
    EXPECT_EQ(CallsOf(p, "scheduled call", "Mover"), 2 * 4)
        << "under the owner's type: two movers, each at 0.02, 0.08, 0.12 and 0.18 s";
    EXPECT_GE(p.TotalSeconds(), 0.0);
    e.SetProfiler(nullptr);
    e.Step(0.02f);
    EXPECT_EQ(CallsOf(p, "Update", "Mover"), 20);
}

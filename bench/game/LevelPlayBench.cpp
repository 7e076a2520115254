// One frame of level 1 in play, headless and rendered offscreen, as a share of the 16.7 ms budget
// of a 60 frames-per-second frame: the cleaner running circles with the thumb held, a ragdoll on
// his grip, and the hose out with its water washing the floor (both at once: the worst frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameSession.h"
#include "game/bodies/DeadBody.h"
#include "game/flow/GameManager.h"
#include "game/hose/WaterHydrant.h"
#include "game/hud/UIManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace {
constexpr double k_Budget = 1.0 / 60.0;

AppOptions LevelOptions(bool i_Headless) {
    AppOptions o;
    o.Headless = i_Headless;
    o.Scene = "Game";
    o.NoSplash = true;
    o.Level = 1;
    o.DataDir = (std::filesystem::temp_directory_path() / "th-bench-level-play").string();
    std::filesystem::remove_all(o.DataDir);
    return o;
}

// Level 1 started, the body on the cleaner's grip, the hose in his other hand.
class LevelInPlay {
public:
    explicit LevelInPlay(bool i_Headless) : m_Game(LevelOptions(i_Headless), /*i_HiddenWindow=*/true) {
        th::Engine& e = m_Game.Engine();
        e.GetTime().TargetFrameRate = -1;
        Step();
        UIManager::Instance()->TapToStart();
        auto* player = e.FindObjectOfType<PlayerController>();
        auto* body = e.FindObjectOfType<DeadBody>();
        // Set down by the body: its reach picks it up.
        player->GetTransform().SetPosition(body->GetTransform().Position() + th::Vector3(0.6f, -0.1f, -0.6f));
        for (int i = 0; i < 10; ++i) Step();
        e.FindObjectOfType<WaterHydrant>()->Use(player->PlayerLeftHand.Get());
        m_Player = player;
        m_Centre = {float(e.FindSystem<th::Screen>()->Width) * 0.5f,
                    float(e.FindSystem<th::Screen>()->Height) * 0.3f};
        for (int i = 0; i < 30; ++i) Frame();
    }
    bool Ready() const { return m_Player && m_Player->IsHoldingBody(); }
    GameSession& Session() { return m_Game; }

    // The thumb turns slowly about its press point: the cleaner runs circles.
    void Frame() {
        m_Angle += 0.02f;
        th::Input& input = *m_Game.Engine().FindSystem<th::Input>();
        input.InjectPointer(m_Centre + th::Vector2(std::cos(m_Angle), std::sin(m_Angle)) * 100.f, true);
        Step();
    }

private:
    void Step() {
        m_Game.Engine().GetTime().TargetFrameRate = -1;
        m_Game.Engine().Step(float(k_Budget));
    }
    GameSession m_Game;
    PlayerController* m_Player = nullptr;
    th::Vector2 m_Centre{0, 0};
    float m_Angle = 0;
};

// Runs the frames and reports the mean wall-clock frame as a share of the budget ("budget" 0.25:
// a quarter of 16.7 ms; benchmark prints 250m for it).
void RunAgainstTheBudget(benchmark::State& state, LevelInPlay& io_Level) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        io_Level.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["budget"] = seconds / double(state.iterations()) / k_Budget;
}

void BM_LevelInPlayHeadless(benchmark::State& state) {
    LevelInPlay level(true);
    if (!level.Ready()) {
        state.SkipWithError("the cleaner did not pick the body up");
        return;
    }
    RunAgainstTheBudget(state, level);
}
BENCHMARK(BM_LevelInPlayHeadless)->Unit(benchmark::kMicrosecond);

void BM_LevelInPlayRenderedOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    LevelInPlay level(false);
    if (!level.Session().Windowed()) {
        state.SkipWithError("no GL context");
        return;
    }
    if (!level.Ready()) {
        state.SkipWithError("the cleaner did not pick the body up");
        return;
    }
    RunAgainstTheBudget(state, level);
}
BENCHMARK(BM_LevelInPlayRenderedOffscreen)->Unit(benchmark::kMillisecond);
} // namespace

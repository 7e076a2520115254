// One level reset (tweens stopped, events, the old level destroyed at the end of the frame, the
// placeholder template instantiated) beside the same frame that only swaps the template instance.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/storage/StorageManager.h"
#include "kit/core/IDebugLogSettings.h"
#include "kit/core/IGameFlowAnalytics.h"
#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
using namespace VelmoraSDKSlim;

struct Settings : th::Asset, IDebugLogSettings {
    bool IsDebugLogEnabled() const override { return false; }
};

// The game manager reports every level event; here nobody listens.
struct QuietAnalytics : th::Component, GameManagerV1::IGameFlowAnalytics {
    void LevelLoaded() override {}
    void LevelStarted() override {}
    void LevelCompleted() override {}
    void LevelFailed() override {}
    void LevelContinued() override {}
};

constexpr const char* k_Template = "templates/Level1.json";
constexpr float k_Frame = 1.f / 60;

// The managers root with storage, remote settings and the game manager, and a one-level config.
GameManager* BootGame(th::Engine& i_Engine) {
    auto& db = th::AssetDatabase::Of(i_Engine);
    db.Add(std::make_unique<Settings>());
    auto config = std::make_unique<GameConfig>();
    config->Levels.Levels.emplace_back(&db.LoadTemplate(k_Template));
    db.Add(std::move(config));
    th::GameObject* root = i_Engine.CreateObject("Managers");
    root->SetActive(false);
    auto* managers = root->AddComponent<Managers>();
    managers->Storage = i_Engine.CreateObject("Storage", root)->AddComponent<StorageManager>();
    managers->RemoteSettings = i_Engine.CreateObject("Remote", root)->AddComponent<RemoteSettingsManager>();
    managers->Analytics = i_Engine.CreateObject("Analytics", root)->AddComponent<QuietAnalytics>();
    auto* game = i_Engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
    managers->GameManager = game;
    root->SetActive(true);
    i_Engine.Step(k_Frame);
    return game;
}

void BM_ResetLevelCycle(benchmark::State& state) {
    th::Log::SetEnabled(false);
    th::Engine engine;
    GameManager* game = BootGame(engine);
    for (auto _ : state) {
        game->ResetLevel();
        engine.Step(k_Frame);
    }
    benchmark::DoNotOptimize(game->CurrentLevelInstance.Get());
    th::Log::SetEnabled(true);
}
BENCHMARK(BM_ResetLevelCycle)->Unit(benchmark::kMicrosecond);

// Baseline: the same engine and frame, swapping the template instance by hand.
void BM_InstantiateTemplateOnly(benchmark::State& state) {
    th::Log::SetEnabled(false);
    th::Engine engine;
    BootGame(engine);
    const th::Template& level = th::AssetDatabase::Of(engine).LoadTemplate(k_Template);
    th::GameObject* current = nullptr;
    for (auto _ : state) {
        if (current) engine.Destroy(current);
        current = th::Instantiate(level);
        engine.Step(k_Frame);
    }
    benchmark::DoNotOptimize(current);
    th::Log::SetEnabled(true);
}
BENCHMARK(BM_InstantiateTemplateOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Live editing: from a level description written to the first frame of the reloaded level, headless
// and rendered in a hidden window, beside a cold start of the game at the same level in the same run;
// and the builder alone beside reading the template it writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelBuilder.h"
#include "game/liveedit/LiveEdit.h"
#include "platform/assets/AssetDatabase.h"

namespace fs = std::filesystem;

namespace {

constexpr int k_Level = 4;

// A scratch copy of the assets and the descriptions beside them, made once per program.
const fs::path& Scratch() {
    static const fs::path s_Dir = [] {
        fs::path d = fs::temp_directory_path() / ("th-bench-liveedit-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "tools");
        fs::copy(fs::path(TH_SOURCE_DIR) / "tools/levels", d / "tools/levels", fs::copy_options::recursive);
        fs::copy(TH_ASSETS_DIR, d / "assets", fs::copy_options::recursive);
        // Written a while ago, descriptions before templates, so that each save is the newest file.
        const auto now = fs::file_time_type::clock::now();
        for (auto& e : fs::recursive_directory_iterator(d))
            if (e.is_regular_file())
                fs::last_write_time(
                    e.path(),
                    now - std::chrono::hours(e.path().string().find("/tools/") != std::string::npos ? 2 : 1));
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() / ("th-bench-liveedit-" + std::to_string(::getpid())));
        });
        return d;
    }();
    return s_Dir;
}

fs::path Description() { return Scratch() / "tools/levels" / ("Level" + std::to_string(k_Level) + ".json"); }

std::string ReadText(const fs::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::unique_ptr<GameSession> Start(bool i_Window, const std::string& i_DataDir) {
    if (i_Window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppOptions o;
    std::vector<std::string> args{"--data-dir",
                                  i_DataDir,
                                  "--assets",
                                  (Scratch() / "assets").string(),
                                  "--watch",
                                  "--level",
                                  std::to_string(k_Level),
                                  "--no-splash"};
    if (!i_Window) args.push_back("--headless");
    if (ParseAppOptions(args, o)) return nullptr;
    auto game = std::make_unique<GameSession>(o, i_Window);
    for (int f = 0; f < 600 && !(GameManager::Instance() && GameManager::Instance()->CurrentLevelInstance);
         ++f)
        game->Frame();
    game->Frame(); // the level's first frame
    return game;
}

void ColdStart(benchmark::State& state, bool i_Window) {
    int run = 0;
    for (auto _ : state) {
        auto game = Start(i_Window, (Scratch() / ("cold" + std::to_string(run++))).string());
        if (!game || (i_Window && !game->Windowed())) {
            state.SkipWithError("no game (or no GL context)");
            return;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

// Each iteration writes the description (the cleaner's start moved by a centimetre, alternately)
// and runs frames until the reloaded level has had its first frame.
void Reload(benchmark::State& state, bool i_Window) {
    auto game = Start(i_Window, (Scratch() / (i_Window ? "reload-window" : "reload")).string());
    if (!game || (i_Window && !game->Windowed())) {
        state.SkipWithError("no game (or no GL context)");
        return;
    }
    LiveEdit* live = game->LiveEditor();
    const std::string text = ReadText(Description());
    const auto at = text.find('[', text.find("\"player\"")) + 1;
    const auto comma = text.find(',', at);
    const std::string moved = text.substr(0, at) +
                              std::to_string(std::stod(text.substr(at, comma - at)) + 0.01) +
                              text.substr(comma);
    int n = 0;
    for (auto _ : state) {
        const int reloads = live->LevelReloads();
        std::ofstream(Description(), std::ios::binary | std::ios::trunc) << (n++ % 2 ? text : moved);
        for (int f = 0; f < 60 && live->LevelReloads() == reloads; ++f) game->Frame();
        game->Frame(); // the reloaded level's first frame
        if (live->LevelReloads() == reloads) {
            state.SkipWithError(("no reload: " + live->ErrorText()).c_str());
            return;
        }
    }
}

void BM_ColdStartHeadless(benchmark::State& state) { ColdStart(state, false); }
void BM_ReloadHeadless(benchmark::State& state) { Reload(state, false); }
void BM_ColdStartWindowed(benchmark::State& state) { ColdStart(state, true); }
void BM_ReloadWindowed(benchmark::State& state) { Reload(state, true); }
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReloadHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStartWindowed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReloadWindowed)->Unit(benchmark::kMillisecond)->Iterations(10);

// The builder alone, beside reading and parsing the template it writes.
void BM_ReadLevelTemplate(benchmark::State& state) {
    const fs::path file =
        fs::path(TH_ASSETS_DIR) / "templates" / ("Level" + std::to_string(k_Level) + ".json");
    for (auto _ : state) benchmark::DoNotOptimize(th::ReadJsonFile(file, "template"));
}
void BM_BuildLevelFromDescription(benchmark::State& state) {
    const double ratio = LevelBuilder::ReadBloodRatio(fs::path(TH_ASSETS_DIR) / "config/GameConfig.json");
    const fs::path file =
        fs::path(TH_SOURCE_DIR) / "tools/levels" / ("Level" + std::to_string(k_Level) + ".json");
    for (auto _ : state) benchmark::DoNotOptimize(LevelBuilder::BuildFile(file, ratio));
}
BENCHMARK(BM_ReadLevelTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLevelFromDescription)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Whole processes, started and waited for: `tidyhand --frames 1` (the default start, to the
// loading scene's first frame) and `tidyhand --level 8 --no-splash --frames 1`, from exec to exit,
// each with a fresh data folder, beside the bare window's program. Each game start is paired with
// a bare window's start in the same iteration, so the ratio counter compares runs made side by
// side on a machine whose load moves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Seconds from spawning i_Args to its exit; negative when it could not run or did not exit with 0.
double RunProcess(std::vector<std::string> i_Args) {
    std::vector<char*> argv;
    for (std::string& a : i_Args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    int status = 0;
    const bool waited = spawned == 0 && waitpid(pid, &status, 0) == pid;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&quiet);
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A data folder of its own for one run of the game, gone after it.
class FreshDataDir {
public:
    FreshDataDir() {
        std::string pattern = (fs::temp_directory_path() / "th-bench-start-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~FreshDataDir() {
        std::error_code ec;
        if (!m_Path.empty()) fs::remove_all(m_Path, ec);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

void BM_ProcessBareWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const double s = RunProcess({TH_BARE_WINDOW});
        if (s < 0) {
            state.SkipWithError(TH_BARE_WINDOW " did not run");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ProcessBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The row's time is the game's; bare_ms and ratio come from a bare window started just before it.
void ProcessGame(benchmark::State& state, const std::vector<std::string>& i_Options) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    double game = 0, bare = 0;
    for (auto _ : state) {
        const double b = RunProcess({TH_BARE_WINDOW});
        const FreshDataDir data;
        std::vector<std::string> args{TH_TIDYHAND};
        args.insert(args.end(), i_Options.begin(), i_Options.end());
        args.insert(args.end(), {"--frames", "1", "--data-dir", data.Path()});
        const double g = data.Path().empty() ? -1 : RunProcess(args);
        if (b < 0 || g < 0) {
            state.SkipWithError("the game or the bare window did not run to a clean exit");
            return;
        }
        state.SetIterationTime(g);
        game += g;
        bare += b;
    }
    state.counters["bare_ms"] = benchmark::Counter(bare * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(bare > 0 ? game / bare : 0);
}

void BM_ProcessGameDefaultStart(benchmark::State& state) { ProcessGame(state, {}); }
BENCHMARK(BM_ProcessGameDefaultStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProcessGameLevel8(benchmark::State& state) { ProcessGame(state, {"--level", "8", "--no-splash"}); }
BENCHMARK(BM_ProcessGameLevel8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

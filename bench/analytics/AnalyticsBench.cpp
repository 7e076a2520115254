// The main thread's cost of one level-start report fanned out to the four analytics services (the
// rows queued for the log's worker thread), beside writing the same rows to SQLite on the main
// thread, one committed insert each, as a client without a worker would.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/flow/GameManager.h"
#include "game/storage/StorageManager.h"
#include "kit/analytics/AnalyticsManager.h"
#include "kit/core/IDebugLogSettings.h"
#include "kit/core/Managers.h"
#include "kit/engagement/InteractionManager.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsSdk.h"

namespace {
using namespace VelmoraSDKSlim;
namespace fs = std::filesystem;

// Answers that debug logging is off, so its cost stays out of the figures.
struct Settings : th::Asset, IDebugLogSettings {
    bool IsDebugLogEnabled() const override { return false; }
};

// The process id keeps parallel runs apart. The old file is removed because the benchmark library
// may call a benchmark function several times while settling on an iteration count, and CREATE
// TABLE would fail on a database left by the previous call.
fs::path Scratch(const char* i_Name) {
    const fs::path dir = fs::temp_directory_path() / ("th-bench-analytics-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::remove(dir / i_Name);
    return dir / i_Name;
}

// The managers root with the analytics manager over the SQLite log, its services started.
AnalyticsManager* Boot(th::Engine& i_Engine, const fs::path& i_Log) {
    // The SDK takes ownership of the log and uses it as its sink; the cast in
    // BM_FanOutQueuedForTheWorker relies on that type.
    i_Engine.AddSystem<th::AnalyticsSdk>(i_Engine, std::make_unique<th::AnalyticsLog>(i_Log));
    th::AssetDatabase::Of(i_Engine).Add(std::make_unique<Settings>());
    th::GameObject* root = i_Engine.CreateObject("Managers");
    // Kept inactive while the children are added and the manager's fields are filled in, so that
    // activating the root below finds the whole set wired up.
    root->SetActive(false);
    auto* managers = root->AddComponent<Managers>();
    managers->Storage = i_Engine.CreateObject("Storage", root)->AddComponent<StorageManager>();
    managers->RemoteSettings = i_Engine.CreateObject("Remote", root)->AddComponent<RemoteSettingsManager>();
    auto* analytics = i_Engine.CreateObject("Analytics", root)->AddComponent<AnalyticsManager>();
    // LogEvent is meant for these two services; ReportLevelStart addresses AppsFlyer and
    // AppMetrica through their own calls.
    analytics->AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
    managers->Analytics = analytics;
    th::GameObject* interaction = i_Engine.CreateObject("Interaction", root);
    managers->InteractionManager = interaction->AddComponent<InteractionManager>();
    root->SetActive(true);
    // Start-up work done in these two frames stays outside the timed loop.
    i_Engine.Step(1.f / 60);
    i_Engine.Step(1.f / 60);
    return analytics;
}

// LevelStarted's reports plus the AppsFlyer event a level start would carry: one row per service.
void ReportLevelStart(AnalyticsManager& i_Analytics) {
    i_Analytics.LogEvent("LevelStarted", "LevelId", "3", 0,
                         {i_Analytics.kv("CurrentScore", 0), i_Analytics.kv("HighScore", 0),
                          i_Analytics.kv("CurrentLevel", 3), i_Analytics.kv("HighScoreLevel", 3),
                          i_Analytics.kv("CurrentLevelAttempts", 1)});
    i_Analytics.LogAppsFlyerEvent("level_start", {{"level", std::string("3")}});
    i_Analytics.LogAppMetricaEvent("level_start");
}

void BM_FanOutQueuedForTheWorker(benchmark::State& state) {
    // Off for the whole run, so that printing messages is not measured.
    th::Log::SetEnabled(false);
    {
        // The inner block destroys the engine before logging is switched on again, which keeps
        // messages from its shutdown quiet too.
        th::Engine engine;
        AnalyticsManager* analytics = Boot(engine, Scratch("queued.sqlite3"));
        for (auto _ : state) ReportLevelStart(*analytics);
        auto& log = static_cast<th::AnalyticsLog&>(th::AnalyticsSdk::Of(engine).Sink());
        // Rows the log did not take make a report look cheaper than it is, so read the time
        // together with this counter.
        state.counters["dropped"] = static_cast<double>(log.Dropped());
    }
    th::Log::SetEnabled(true);
}
BENCHMARK(BM_FanOutQueuedForTheWorker)->Unit(benchmark::kMicrosecond);

// Baseline: the four rows of one report inserted and committed on the calling thread, WAL with
// synchronous=NORMAL like the log, statements prepared once.
void BM_SameRowsWrittenSynchronously(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(Scratch("sync.sqlite3").c_str(), &db);
    // In WAL mode NORMAL syncs at checkpoints and not at each commit, so the loop does not pay for
    // a disk sync per row.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    // Tables, insert, names, kinds and params run in parallel: index 1 is the gameanalytics row, a
    // "design" entry named "LevelStarted:LevelId:3" with the ga parameters.
    const char* tables[] = {"facebook", "gameanalytics", "appsflyer", "appmetrica"};
    sqlite3_stmt* insert[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string t = tables[i];
        sqlite3_exec(
            db,
            ("CREATE TABLE " + t +
             "(id INTEGER PRIMARY KEY, session INTEGER, seq INTEGER, time REAL, kind TEXT, name TEXT, "
             "params TEXT)")
                .c_str(),
            nullptr, nullptr, nullptr);
        // The NULL id lets SQLite number the rows; session and time are constants, and the other
        // four columns are bound per row.
        sqlite3_prepare_v2(db, ("INSERT INTO " + t + " VALUES(NULL, 1, ?1, 0, ?2, ?3, ?4)").c_str(), -1,
                           &insert[i], nullptr);
    }
    const th::AnalyticsParams fb{
        {"LevelId", std::string("3")},       {"CurrentScore", std::int64_t{0}},
        {"HighScore", std::int64_t{0}},      {"CurrentLevel", std::int64_t{3}},
        {"HighScoreLevel", std::int64_t{3}}, {"CurrentLevelAttempts", std::int64_t{1}}};
    const th::AnalyticsParams ga{{"value", 0.0}}, af{{"level", std::string("3")}},
        am{{"level", std::int64_t{3}}};
    const char* names[] = {"LevelStarted", "LevelStarted:LevelId:3", "level_start", "level_start"};
    const char* kinds[] = {"event", "design", "event", "event"};
    const th::AnalyticsParams* params[] = {&fb, &ga, &af, &am};
    std::int64_t seq = 0;
    for (auto _ : state)
        for (int i = 0; i < 4; ++i) {
            const std::string json = params[i]->ToJson(); // the log serialises on its worker
            // One sequence runs across the four tables: the first report takes 0 to 3, the second
            // 4 to 7.
            sqlite3_bind_int64(insert[i], 1, seq++);
            sqlite3_bind_text(insert[i], 2, kinds[i], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert[i], 3, names[i], -1, SQLITE_STATIC);
            // SQLite copies this text because json dies at the end of the pass while the binding
            // outlives the reset. The literals above live for the whole program and need no copy.
            sqlite3_bind_text(insert[i], 4, json.c_str(), -1, SQLITE_TRANSIENT);
            // No transaction is open, so each insert commits by itself.
            sqlite3_step(insert[i]);
            // Makes the statement ready to run again; the old bindings stay until the next report
            // overwrites them.
            sqlite3_reset(insert[i]);
        }
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    for (sqlite3_stmt* s : insert) sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_SameRowsWrittenSynchronously)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

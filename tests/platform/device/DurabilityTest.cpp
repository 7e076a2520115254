// A writer process is killed with SIGKILL at random points, many times over; every write that had
// returned before the kill must be there afterwards, in a database that passes the integrity check.
#include "Numbered.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace th {
namespace {

constexpr int k_Rounds = 30;
constexpr int k_MaxKillPoint = 300;
constexpr int k_MaxWritesPerChild = 3000;

// Runs in the forked child: continues the counter, reporting each number once both its writes returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& i_File, int i_Report) {
    SqlitePreferenceStore store(i_File);
    if (!store.IsPersistent() || store.WasRecovered()) _exit(3);
    int32_t i = store.GetInt("counter");
    for (int n = 0; n < k_MaxWritesPerChild; ++n) {
        ++i;
        if (!store.SetInt(test::Numbered("k", i), i) || !store.SetInt("counter", i)) _exit(2);
        if (write(i_Report, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

// Reads reported numbers until i_Count of them arrived (or the pipe closed); returns the last one.
int32_t ReadReports(int i_Fd, int i_Count, int32_t i_Last) {
    for (int got = 0; i_Count < 0 || got < i_Count;) {
        pollfd p{i_Fd, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) {
            ADD_FAILURE() << "writer stopped reporting";
            break;
        }
        int32_t v = 0;
        const ssize_t n = read(i_Fd, &v, sizeof v);
        if (n <= 0) break;
        EXPECT_EQ(n, static_cast<ssize_t>(sizeof v)); // 4-byte writes to a pipe are atomic
        i_Last = v;
        ++got;
    }
    return i_Last;
}

std::string IntegrityCheck(const std::filesystem::path& i_File) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(i_File.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    std::string answer = sqlite3_step(s) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                             : sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return answer;
}

TEST(SqlitePreferenceStoreDurability, EveryReturnedWriteSurvivesSigkill) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(test::Numbered("seed ", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> killPoint(1, k_MaxKillPoint);

    int32_t lastReturned = 0;
    int killed = 0;
    for (int round = 0; round < k_Rounds; ++round) {
        SCOPED_TRACE(test::Numbered("round ", round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        lastReturned = ReadReports(fds[0], killPoint(rng), lastReturned);
        kill(pid, SIGKILL);
        // Whatever the child reported before it died also returned.
        lastReturned = ReadReports(fds[0], -1, lastReturned);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status))
            ++killed;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed, status " << status;

        ASSERT_EQ(IntegrityCheck(file), "ok");
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_FALSE(store.WasRecovered());
        const int32_t counter = store.GetInt("counter");
        // The write after the last report may or may not have landed; nothing before it may be lost.
        ASSERT_GE(counter, lastReturned);
        ASSERT_LE(counter, lastReturned + 1);
        for (int32_t j = 1; j <= counter; ++j)
            ASSERT_EQ(store.GetInt(test::Numbered("k", j), -1), j) << "k" << j;
        lastReturned = counter;
    }
    EXPECT_GT(lastReturned, k_Rounds);
    EXPECT_GT(killed, k_Rounds / 2) << "most writers should die mid-run";
}

} // namespace
} // namespace th

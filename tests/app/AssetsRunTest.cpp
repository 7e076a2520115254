// Where the game finds its assets, installed or pointed elsewhere, and what a player sees when they
// are broken or missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/TidyhandRun.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Runs a program in i_Folder with its output in files; returns the exit code (-1: no normal exit).
int RunIn(const std::vector<std::string>& i_Argv, const fs::path& i_Folder, const fs::path& i_Err) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : i_Argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (chdir(i_Folder.c_str()) != 0 || !freopen("/dev/null", "w", stdout) ||
            !freopen(i_Err.c_str(), "w", stderr))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& i_File) {
    std::error_code ec;
    std::string bytes(static_cast<std::size_t>(fs::file_size(i_File, ec)), '\0');
    std::ifstream(i_File, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(AssetsRun, TheInstalledGameRunsFromAnotherFolderOnItsOwnAssets) {
    th::test::TempDir dir;
    const fs::path prefix = dir / "prefix";
    ASSERT_EQ(RunIn({TH_CMAKE_COMMAND, "--install", TH_BINARY_DIR, "--prefix", prefix.string()}, dir.Path(),
                    dir / "install.err"),
              0)
        << Slurp(dir / "install.err");
    const fs::path exe = prefix / "bin" / "tidyhand";
    const fs::path scene = prefix / "share/tidyhand/assets/scenes/Game.json";
    ASSERT_TRUE(fs::is_regular_file(exe));
    // The modules the program opens at their first use, where it looks for them.
    for (const char* module : {"tidyhand-video.so", "tidyhand-http.so"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "lib/tidyhand" / module)) << module;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(scene))) << "a copy, not a link into the source tree";
    // Nothing in the program points at the source tree's assets: it can only find its own.
    EXPECT_EQ(Slurp(exe).find(TH_ASSETS_DIR), std::string::npos);

    fs::create_directories(dir / "elsewhere");
    EXPECT_EQ(RunIn({exe.string(), "--headless", "--frames", "30", "--data-dir", (dir / "data").string()},
                    dir / "elsewhere", dir / "run.err"),
              0)
        << Slurp(dir / "run.err");
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
}

struct BrokenCase {
    const char* Name;
    std::vector<std::string> Args;   // {dir} stands for the test's folder
    std::vector<std::string> Stderr; // each in what the game printed; {dir} as above
};

std::string Expand(std::string i_Text, const fs::path& i_Dir) {
    for (std::size_t at; (at = i_Text.find("{dir}")) != std::string::npos;)
        i_Text.replace(at, 5, i_Dir.string());
    return i_Text;
}

class BrokenAssets : public ::testing::TestWithParam<BrokenCase> {};

// Each problem reaches standard error, naming what is wrong, and the run does not count as a success.
TEST_P(BrokenAssets, IsReportedAndTheRunFails) {
    const BrokenCase& c = GetParam();
    th::test::TempDir dir;
    fs::copy(TH_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets/templates/Level1.json", std::ios::trunc)
        << R"({"type": "Template", "root": )";
    std::vector<std::string> args{"--headless", "--frames", "200"};
    for (const std::string& a : c.Args) args.push_back(Expand(a, dir.Path()));
    const auto run = th::test::RunTidyhand(args);
    EXPECT_NE(run.Exit, 0);
    for (const std::string& text : c.Stderr)
        EXPECT_NE(run.Err.find(Expand(text, dir.Path())), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(App, BrokenAssets,
                         ::testing::Values(BrokenCase{"ALevelTemplateThatIsNotJson",
                                                      {"--assets", "{dir}/assets", "--data-dir",
                                                       "{dir}/data"},
                                                      {"templates/Level1.json", "not valid JSON"}},
                                           BrokenCase{"AnAssetsFolderWithoutScenes",
                                                      {"--assets", "{dir}/data", "--data-dir", "{dir}/data"},
                                                      {"no game assets in '{dir}/data'"}}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST(AssetsRun, LevelDescriptionsThatAreNoFolderStopTheStart) {
    th::test::TempDir dir;
    const std::string nowhere = (dir / "nowhere").string();
    const auto run =
        th::test::RunTidyhand({"--headless", "--frames", "5", "--data-dir", (dir / "data").string(),
                               "--watch", "--level-descriptions", nowhere});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("--level-descriptions: '" + nowhere + "' is not a folder"), std::string::npos)
        << run.Err;
}

// A data folder that cannot be used is said on standard error; the game still runs, in memory.
TEST(AssetsRun, ADataFolderThatIsAFileIsReported) {
    th::test::TempDir dir;
    std::ofstream(dir / "file") << "a file where a folder should be";
    const auto run =
        th::test::RunTidyhand({"--headless", "--frames", "5", "--data-dir", (dir / "file").string()});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Err.find("data folder '" + (dir / "file").string() + "' cannot be created"),
              std::string::npos)
        << run.Err;
}

} // namespace

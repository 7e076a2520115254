// tidyhand make-level on a scratch assets folder: writes, then checks, the templates; a stale
// template, a broken description and a bad option each give their exit code and message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/MakeLevelCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using th::test::ReadText;
using th::test::WriteText;

namespace {

// What one run of the command leaves behind: its exit code and the full text of both its streams.
struct MakeLevelRun {
    int Code = 0;
    std::string Out, Err;
};

// Runs the command inside the test process, with temporary files standing in for standard output
// and error, then reads both back. fclose also deletes them, as tmpfile promises.
MakeLevelRun MakeLevel(const std::vector<std::string>& i_Args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    MakeLevelRun r;
    r.Code = RunMakeLevelCommand(i_Args, out, err);
    // Each pair ties a stream to the address of the string it fills, so one loop serves both.
    for (auto [f, s] : {std::pair{out, &r.Out}, std::pair{err, &r.Err}}) {
        // After the command's writes the position is at the end; without the rewind the first
        // fread would return 0 and the text stay empty.
        std::rewind(f);
        char buf[4096];
        // The buffer has no terminating zero, so the count goes along; 5000 bytes arrive as 4096,
        // then 904.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s->append(buf, n);
        std::fclose(f);
    }
    return r;
}

TEST(MakeLevelCommand, WritesChecksAndRefuses) {
    th::test::TempDir dir;
    fs::create_directories(dir / "assets/config");
    fs::create_directories(dir / "assets/templates");
    // Only the config is copied: the templates folder starts empty, so the Level3.json read below
    // comes from this run.
    fs::copy_file(fs::path(TH_ASSETS_DIR) / "config/GameConfig.json", dir / "assets/config/GameConfig.json");
    const std::string level = (fs::path(TH_SOURCE_DIR) / "tools/levels/Level3.json").string();
    const std::string assets = (dir / "assets").string();

    MakeLevelRun r = MakeLevel({"--assets", assets, level});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("Level3: blood "), std::string::npos) << r.Out;
    // An exact text comparison: a change to Level3's description or to the generated format needs
    // the template in the assets folder renewed too.
    EXPECT_EQ(ReadText(dir / "assets/templates/Level3.json"),
              ReadText(fs::path(TH_ASSETS_DIR) / "templates/Level3.json"));
    EXPECT_EQ(MakeLevel({"--check", "--assets", assets, level}).Code, 0);

    WriteText(dir / "assets/templates/Level3.json", "{}");
    r = MakeLevel({"--check", "--assets", assets, level});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("out of date: " + (dir / "assets/templates/Level3.json").string()),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(ReadText(dir / "assets/templates/Level3.json"), "{}") << "--check writes nothing";

    WriteText(dir / "Broken.json", "{\"name\": \"Broken\"}");
    r = MakeLevel({"--assets", assets, (dir / "Broken.json").string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("Broken.json: 'room' is missing"), std::string::npos) << r.Err;

    // Bad usage, an unknown option or no arguments, exits with 2; a stale template or broken
    // description exits with 1.
    EXPECT_EQ(MakeLevel({"--frobnicate", level}).Code, 2);
    EXPECT_EQ(MakeLevel({}).Code, 2);
    // The template still holds "{}", for which --check gave 1 above, so only the printed views are
    // tested here.
    r = MakeLevel({"--views", "--check", "--assets", assets, level});
    EXPECT_NE(r.Out.find("  cleaner      at ("), std::string::npos) << r.Out;
}

TEST(MakeLevelCommand, AWriteThatFailsLeavesTheTemplatesThatWereThere) {
    th::test::TempDir dir;
    fs::create_directories(dir / "assets/config");
    fs::copy_file(fs::path(TH_ASSETS_DIR) / "config/GameConfig.json", dir / "assets/config/GameConfig.json");
    th::test::SmallDisk disk(dir / "assets/templates", "1m");
    if (!disk.Error().empty()) GTEST_SKIP() << "no small disk here: " << disk.Error();
    const std::string hose = ReadText(fs::path(TH_ASSETS_DIR) / "templates/Hose.json");
    // Both files go in before the disk is filled, while there is still room for them.
    WriteText(dir / "assets/templates/Hose.json", hose);
    WriteText(dir / "assets/templates/Level3.json", "{}");
    ASSERT_TRUE(disk.FillLeaving(0));
    const MakeLevelRun r = MakeLevel({"--assets", (dir / "assets").string(),
                                      (fs::path(TH_SOURCE_DIR) / "tools/levels/Level3.json").string()});
    EXPECT_EQ(r.Code, 1);
    // The expected path stops at the folder's slash, so the test holds whichever template fails
    // first.
    EXPECT_NE(r.Err.find("cannot write '" + (dir / "assets/templates/").string()), std::string::npos)
        << r.Err;
    EXPECT_EQ(ReadText(dir / "assets/templates/Hose.json"), hose);
    EXPECT_EQ(ReadText(dir / "assets/templates/Level3.json"), "{}") << "not half written";
}

} // namespace

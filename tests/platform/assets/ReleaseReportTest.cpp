// What a player sees of a broken data file or a throwing hook in every build: a line on standard
// error, with no log sink in the way, although the diagnostic log is compiled out of release builds.
// The fuzz build, whose switches are a release's, runs this test too.
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace th {
namespace {

// What i_Fn wrote to standard error.
std::string StandardErrorOf(const std::filesystem::path& i_File, const std::function<void()>& i_Fn) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int fd = open(i_File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
    i_Fn();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(i_File);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Throws : Component {
    void Awake() override { throw std::runtime_error("set-up fault"); }
};

TEST(ReleaseReport, ABrokenDataFileAndAThrowingHookReachStandardError) {
    RecordProperty("development_build", Log::k_Compiled ? "yes" : "no");
    test::TempDir dir;
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config/Broken.json") << R"({"type": "Broken", )";
    Log::SetEnabled(false); // as the managers root does when debugging is off: reports still go out
    const std::string err = StandardErrorOf(dir / "stderr.txt", [&] {
        Engine e;
        AssetDatabase& assets = AssetDatabase::Of(e);
        assets.SetRoot(dir.Path());
        EXPECT_TRUE(assets.LoadAllPackaged<Asset>().empty());
        e.CreateObject("Faulty")->AddComponent<Throws>();
    });
    Log::SetEnabled(true);
    EXPECT_NE(err.find("error: config/Broken.json: not valid JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("Awake of th.(anonymous namespace).Throws on 'Faulty' threw: set-up fault"),
              std::string::npos)
        << err;
}

} // namespace
} // namespace th

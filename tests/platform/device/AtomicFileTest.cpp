#include "platform/device/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace th {
namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts direct entries only, so a subfolder is one entry whatever it holds.
std::size_t EntriesIn(const fs::path& i_Dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(i_Dir), fs::directory_iterator()));
}

TEST(AtomicFile, WritesAndReplacesWholeFilesLeavingNoTemporary) {
    test::TempDir dir;
    const fs::path file = dir / "video.mp4";
    ASSERT_TRUE(AtomicFile::Write(file, std::string("first version")));
    EXPECT_EQ(Read(file), "first version");
    // Shorter than the first version, so a write that did not drop the old content would leave its
    // tail behind.
    ASSERT_TRUE(AtomicFile::Write(file, std::string("v2")));
    EXPECT_EQ(Read(file), "v2");
    ASSERT_TRUE(AtomicFile::Write(file, std::string()));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, AFailedWriteNamesTheFileAndLeavesWhatWasThere) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(dir / "no-such-folder" / "video.mp4", std::string("x"), &error));
    EXPECT_NE(error.find("no-such-folder/video.mp4"), std::string::npos) << error;
    // A folder in the way of the rename: the folder stays, no temporary is left beside it.
    fs::create_directory(dir / "taken");
    // The file inside makes the folder non-empty, and reading it later proves the folder was not
    // swapped out.
    std::ofstream(dir / "taken" / "keep.txt") << "kept";
    EXPECT_FALSE(AtomicFile::Write(dir / "taken", std::string("x"), &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(Read(dir / "taken" / "keep.txt"), "kept");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// Every file the game writes whole in its data folder (the device id, the downloaded video, its
// pieces) goes through here: a link planted under the name stays, and so does what it names.
TEST(AtomicFile, APlantedLinkIsRefusedAndWhatItNamesIsUnchanged) {
    test::TempDir dir;
    std::ofstream(dir / "target") << "not the game's";
    fs::create_symlink(dir / "target", dir / "VideoAd.mp4");
    fs::create_symlink("nowhere", dir / "dangling");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(dir / "VideoAd.mp4", std::string("video"), &error));
    EXPECT_NE(error.find("VideoAd.mp4': it is a symbolic link, which is left as it is"), std::string::npos)
        << error;
    EXPECT_FALSE(AtomicFile::Write(dir / "dangling", std::string("video"), &error));
    EXPECT_TRUE(fs::is_symlink(dir / "VideoAd.mp4"));
    EXPECT_EQ(Read(dir / "target"), "not the game's");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(EntriesIn(dir.Path()), 3u) << "no temporary is left";
}

} // namespace
} // namespace th

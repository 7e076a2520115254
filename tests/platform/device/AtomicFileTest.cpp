/*
 * Writes files into a temporary folder, reads them back and counts the folder's entries. Together
 * these show that a write either replaces the whole file or fails with an error text and leaves
 * the old content, with no extra file beside it in either case.
 */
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

} // namespace
} // namespace th

// The platform's file watcher on a scratch folder: each kind of save is reported once, on the next
// look, with nothing to wait for (the kernel queues the change as the file is closed or moved).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/watch/FileWatcher.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

bool Has(const std::vector<fs::path>& i_Changes, const fs::path& i_File) {
    return std::find(i_Changes.begin(), i_Changes.end(), i_File) != i_Changes.end();
}

TEST(FileWatcher, ReportsWritesRenamesRemovalsAndNewFoldersOnce) {
    th::test::TempDir dir;
    fs::create_directories(dir / "a/b");
    std::ofstream(dir / "a/b/old.json") << "{}";
    auto watcher = th::FileWatcher::Create();
    if (!watcher->Reports()) GTEST_SKIP() << watcher->Problem();
    ASSERT_TRUE(watcher->WatchFolder(dir.Path())) << watcher->Problem();
    EXPECT_TRUE(watcher->TakeChanges().empty());

    // A save in place, written twice: one change.
    std::ofstream(dir / "a/b/old.json") << "{\"x\": 1}";
    std::ofstream(dir / "a/b/old.json") << "{\"x\": 2}";
    auto changes = watcher->TakeChanges();
    EXPECT_EQ(changes, std::vector<fs::path>{dir / "a/b/old.json"});
    EXPECT_TRUE(watcher->TakeChanges().empty());

    // An editor's save: a new file moved over the old one.
    std::ofstream(dir / "a/tmp.swp") << "{}";
    fs::rename(dir / "a/tmp.swp", dir / "a/b/old.json");
    changes = watcher->TakeChanges();
    EXPECT_TRUE(Has(changes, dir / "a/b/old.json"));

    // A folder made after the watch began is watched too.
    fs::create_directories(dir / "c");
    EXPECT_TRUE(watcher->TakeChanges().empty());
    std::ofstream(dir / "c/new.json") << "{}";
    EXPECT_EQ(watcher->TakeChanges(), std::vector<fs::path>{dir / "c/new.json"});

    fs::remove(dir / "c/new.json");
    EXPECT_EQ(watcher->TakeChanges(), std::vector<fs::path>{dir / "c/new.json"});
}

TEST(FileWatcher, ANonFolderIsRefusedByName) {
    th::test::TempDir dir;
    auto watcher = th::FileWatcher::Create();
    if (!watcher->Reports()) GTEST_SKIP() << watcher->Problem();
    EXPECT_FALSE(watcher->WatchFolder(dir / "missing"));
    EXPECT_NE(watcher->Problem().find("missing"), std::string::npos);
}

} // namespace

// The data folder and the device id kept in it.
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceId.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

namespace th {
namespace {
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* i_Name, const char* i_Value) : m_Name(i_Name) {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(i_Name)) m_Old = old;
        if (i_Value)
            setenv(i_Name, i_Value, 1);
        else
            unsetenv(i_Name);
    }
    // Restores the earlier state, including the case where the variable did not exist. Nested
    // scopes unwind in reverse order, so each one puts back what it found.
    ~ScopedEnv() {
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    // Not copied, so the name must outlive this object; the tests pass string literals.
    const char* m_Name;
    // Empty optional means the variable was unset, which differs from being set to an empty
    // string.
    std::optional<std::string> m_Old;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/data/xdg/tidyhand"));
    }
    // Unset, empty and relative values all fall back to HOME. The cast gives the list a single
    // element type, as a bare nullptr beside string literals would not deduce.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/player/.local/share/tidyhand"))
            << (ignored ? ignored : "unset");
    }
}

TEST(DataFolder, CreatesTheFolderWithParents) {
    test::TempDir dir;
    DataFolder folder(dir / "a/b/c");
    EXPECT_TRUE(folder.IsUsable());
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_EQ(folder.File("x.txt"), dir / "a/b/c/x.txt");

    // A regular file already has the folder's name, so the directory cannot be created.
    std::ofstream(dir / "file") << "in the way";
    test::LogCapture log;
    EXPECT_FALSE(DataFolder(dir / "file").IsUsable());
    // The message is expected only in builds that have logging compiled in; IsUsable is checked in
    // every build.
    if constexpr (Log::k_Compiled) { EXPECT_TRUE(log.Has(eLogLevel::Error, {(dir / "file").string()})); }
}

TEST(DataFolder, MoveAsideNeverOverwritesAnEarlierCopy) {
    test::TempDir dir;
    std::set<fs::path> moved;
    for (int i = 0; i < 3; ++i) {
        // The temporary stream closes at the end of the statement, so the content is on file
        // before MoveAside renames it.
        std::ofstream(dir / "f") << i;
        std::ofstream(dir / "f-wal") << "wal" << i;
        // Companion files move along under the same new name plus their suffix. There is no "-shm"
        // file here, and its absence must not fail the move.
        const fs::path to = DataFolder::MoveAside(dir / "f", {"-wal", "-shm"});
        ASSERT_FALSE(to.empty());
        EXPECT_FALSE(fs::exists(dir / "f"));
        EXPECT_FALSE(fs::exists(dir / "f-wal"));
        EXPECT_TRUE(fs::exists(to.string() + "-wal"));
        EXPECT_FALSE(fs::exists(to.string() + "-shm"));
        moved.insert(to);
    }
    EXPECT_EQ(moved.size(), 3u); // same second, three distinct names
    // An empty path is the answer when there was nothing to move.
    EXPECT_TRUE(DataFolder::MoveAside(dir / "absent").empty());
}

TEST(DeviceId, MadeOnceThenStable) {
    test::TempDir dir;
    DeviceId first(dir.Path());
    EXPECT_TRUE(first.WasCreated());
    EXPECT_TRUE(DeviceId::IsValid(first.Value())) << first.Value();
    // Opened on the same folder while the first still exists, so the value must already have been
    // stored by the first constructor.
    DeviceId second(dir.Path());
    EXPECT_FALSE(second.WasCreated());
    EXPECT_EQ(second.Value(), first.Value());
    // Another installation gets another id.
    test::TempDir other;
    EXPECT_NE(DeviceId(other.Path()).Value(), first.Value());
}

TEST(DeviceId, NewUuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = DeviceId::NewUuid();
        ASSERT_TRUE(DeviceId::IsValid(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Only lower-case version 4 ids pass. The last entry has the right version digit, but its
    // fourth group starts with c, outside the 8, 9, a, b that the standard variant allows.
    for (const char* bad :
         {"", "not-a-uuid", "123e4567-e89b-12d3-a456-426614174000" /* version 1 */,
          "123E4567-E89B-42D3-A456-426614174000" /* upper case */, "123e4567-e89b-42d3-c456-426614174000"})
        EXPECT_FALSE(DeviceId::IsValid(bad)) << bad;
}

TEST(DeviceId, DamagedFileIsMovedAsideAndReplaced) {
    test::TempDir dir;
    std::ofstream(dir / DeviceId::k_FileName) << "garbage\n";
    test::LogCapture log;
    DeviceId id(dir.Path());
    EXPECT_TRUE(id.WasCreated());
    EXPECT_TRUE(DeviceId::IsValid(id.Value()));
    if constexpr (Log::k_Compiled) {
        EXPECT_TRUE(log.Has(eLogLevel::Error, {(dir / DeviceId::k_FileName).string()}));
    }
    int asides = 0;
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("device-id.corrupt-", 0) == 0) ++asides;
    EXPECT_EQ(asides, 1);
    // A fresh object reads the same id, so the replacement was written to disk and not just held
    // in memory.
    EXPECT_EQ(DeviceId(dir.Path()).Value(), id.Value());
}

} // namespace
} // namespace th

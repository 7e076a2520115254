// The video module as the program opens it: found from a program of the build folder, and every way
// a module can be unusable is an error that names the file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/LoadableModule.h"
#include "platform/video/VideoDecoderModule.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {
// Loads the video decoder from a shared library through LoadableModule and checks what comes back.
// Make is used in two forms: with a type alone, whose k_Entry gives the file, function and
// version, and with those three passed by hand, so that a test can get one of them wrong. Either
// way a failure is a null result plus a text in the error argument, and the tests match parts of
// that text. Missing is an entry whose file is not installed, for the last test.
struct Missing {
    static constexpr ModuleEntry k_Entry{"tidyhand-none.so", "none", 1};
};

TEST(VideoModule, IsFoundFromAProgramOfTheBuildFolderAndMakesADecoder) {
    const std::filesystem::path file = LoadableModule::Find(VideoDecoderBackend::k_Entry.File);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), std::filesystem::path(TH_BINARY_DIR) / LoadableModule::k_Subfolder);
    std::string error;
    const std::unique_ptr<VideoDecoderBackend> decoder = LoadableModule::Make<VideoDecoderBackend>(error);
    ASSERT_TRUE(decoder) << error;
    // Loading and opening fail separately: a good decoder still refuses a missing video, and its
    // own Error() names the path.
    EXPECT_FALSE(decoder->Open("/nonexistent.mp4"));
    EXPECT_NE(decoder->Error().find("/nonexistent.mp4"), std::string::npos) << decoder->Error();
}

TEST(VideoModule, AnUnusableModuleIsAnErrorNamingItsFile) {
    test::TempDir dir;
    const std::filesystem::path real = LoadableModule::Find(VideoDecoderBackend::k_Entry.File);
    ASSERT_FALSE(real.empty());
    const std::filesystem::path notALibrary = dir / "tidyhand-video.so";
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the module is loaded.
    std::ofstream(notALibrary) << "not a shared library";
    struct Case {
        std::filesystem::path File;
        const char* Factory;
        int Version;
        const char* Says;
    };
    // Each row has one thing wrong. The last two use the real library, so they get past the file
    // checks and fail on the function name or on a version one too high.
    const Case cases[] = {
        {dir / "missing.so", VideoDecoderBackend::k_Entry.Function, VideoDecoderBackend::k_Entry.Version,
         "does not exist"},
        {notALibrary, VideoDecoderBackend::k_Entry.Function, VideoDecoderBackend::k_Entry.Version,
         "cannot be loaded"},
        {real, "no_such_function", VideoDecoderBackend::k_Entry.Version, "has no function no_such_function"},
        {real, VideoDecoderBackend::k_Entry.Function, VideoDecoderBackend::k_Entry.Version + 1,
         "another version"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(LoadableModule::Make(c.File, c.Factory, c.Version, error), nullptr) << c.File;
        EXPECT_NE(error.find("module '" + c.File.string() + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    }
}

TEST(VideoModule, AModuleOthersCanChangeIsNotLoaded) {
    const std::filesystem::path real = LoadableModule::Find(VideoDecoderBackend::k_Entry.File);
    ASSERT_FALSE(real.empty());
    namespace fs = std::filesystem;
    struct Case {
        bool OpenFile, OpenFolder;
        const char* Says;
    };
    // The last row opens nothing and has no text: it must load, which proves the other two fail
    // because of the added permission alone.
    for (const Case c :
         {Case{true, false, "the file can be written by every user"},
          Case{false, true, "its folder can be written by every user"}, Case{false, false, nullptr}}) {
        test::TempDir dir;
        const fs::path copy = dir / "tidyhand-video.so";
        fs::copy_file(real, copy);
        // Replaces the whole mode with 0750, so other users start with no access; opening the
        // folder below then gives 0757.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        if (c.OpenFile) fs::permissions(copy, fs::perms::others_write, fs::perm_options::add);
        if (c.OpenFolder) fs::permissions(dir.Path(), fs::perms::others_all, fs::perm_options::add);
        std::string error;
        // Owns the decoder and, being declared after dir, destroys it before the folder goes.
        const std::unique_ptr<VideoDecoderBackend> made(
            static_cast<VideoDecoderBackend*>(LoadableModule::Make(
                copy, VideoDecoderBackend::k_Entry.Function, VideoDecoderBackend::k_Entry.Version, error)));
        // Says is null here and must not reach find() below.
        if (!c.Says) {
            EXPECT_TRUE(made) << error;
            continue;
        }
        EXPECT_FALSE(made);
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        EXPECT_NE(error.find(copy.string()), std::string::npos) << error;
    }
}

TEST(VideoModule, ANameNotInstalledSaysWhereItWasLookedFor) {
    EXPECT_TRUE(LoadableModule::Find("tidyhand-none.so").empty());
    std::string error;
    // The lookup fails first, so Missing's function and version play no part.
    EXPECT_FALSE(LoadableModule::Make<Missing>(error));
    EXPECT_NE(error.find("'tidyhand-none.so' is not in lib/tidyhand at or above"), std::string::npos)
        << error;
}

} // namespace
} // namespace th

// What a player sees, frame for frame: the program renders a fixed set of frames offscreen and each
// is compared with its reference in tests/pictures/reference under a perceptual tolerance. A failure
// leaves reference | actual | difference side by side in the build folder and names it.
// scripts/update-pictures.sh makes the play recordings and the references again.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/TidyhandRun.h"
#include "tests/pictures/PictureCompare.h"

using namespace th::test;
namespace fs = std::filesystem;

namespace {

const fs::path k_Here = fs::path(TH_SOURCE_DIR) / "tests" / "pictures";

struct PictureCase {
    std::string Name;
    std::vector<std::string> Args;
    /// Frames of 1/60 s with no input on this screen ("W H DPI"), so moments that run on real time
    /// fall on the same frame on any machine; ignored where a play recording is given.
    int StillFrames = 70;
    std::string Screen = "540 960 160";
    /// A checked-in recording of the bot's play (recordings/NAME.rec), replayed to its end.
    std::string Recording;
};

PictureCase Still(std::string i_Name, std::vector<std::string> i_Args, int i_Frames = 70,
                  std::string i_Screen = "540 960 160") {
    return {std::move(i_Name), std::move(i_Args), i_Frames, std::move(i_Screen), ""};
}

std::vector<PictureCase> Cases() {
    std::vector<PictureCase> cases;
    for (int level = 1; level <= 8; ++level) {
        const std::string n = std::to_string(level);
        const std::vector<std::string> args = {"--no-splash", "--level", n, "--ads", "fill=0"};
        cases.push_back(Still("level_" + n + "_start", args));
        cases.push_back({"level_" + n + "_play", args, 0, "", "level-" + n});
    }
    cases.push_back(Still("loading", {}, 45));
    cases.push_back(Still("rate_us", {"--no-splash", "--scene", "Game", "--rate-us", "3"}, 20));
    cases.push_back(
        Still("interstitial",
              {"--no-splash", "--scene", "Game", "--ads", "fill=1,latency=0.2", "--remote-config", "@launch"},
              420));
    const std::vector<std::string> banner = {"--no-splash", "--level", "1", "--ads", "fill=1,latency=0.2"};
    cases.push_back(Still("tall_1125x2436", banner, 300, "1125 2436 458"));
    cases.push_back(Still("landscape_1280x720", banner, 300, "1280 720 160"));
    return cases;
}

void WriteFile(const fs::path& i_Path, const std::string& i_Text) {
    std::ofstream out(i_Path, std::ios::binary);
    out << i_Text;
}

std::string StillRecording(int i_Frames, const std::string& i_Screen) {
    std::string text = "tidyhand-input 1\nscreen " + i_Screen + "\n";
    for (int i = 0; i < i_Frames; ++i) text += "0.016666668 0 0 - 0\n";
    return text + "end " + std::to_string(i_Frames) + "\n";
}

// The frame count on a recording's last line.
int RecordedFrames(const fs::path& i_Recording) {
    std::ifstream in(i_Recording);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last.rfind("end ", 0) == 0 ? std::atoi(last.c_str() + 4) : 0;
}

// gtest names a failing case by this rather than by its bytes.
[[maybe_unused]] void PrintTo(const PictureCase& i_Case, std::ostream* o_Out) { *o_Out << i_Case.Name; }

class Picture : public testing::TestWithParam<PictureCase> {};

TEST_P(Picture, LooksAsItDid) {
    const PictureCase& c = GetParam();
    const fs::path work =
        fs::temp_directory_path() / ("th-picture-" + c.Name + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<std::string> args = c.Args;
    for (std::string& a : args)
        if (a == "@launch") {
            // The launch interstitial is switched on remotely, as a live game would be.
            a = (work / "ads-launch.json").string();
            WriteFile(a, R"({"InterstitalSessionStartEnabled": true})");
        }
    fs::path recording = work / "still.rec";
    int frames = c.StillFrames;
    if (!c.Recording.empty()) {
        recording = k_Here / "recordings" / (c.Recording + ".rec");
        frames = RecordedFrames(recording);
        ASSERT_GT(frames, 0) << recording << " is missing or has no end line: run scripts/update-pictures.sh";
    } else {
        WriteFile(recording, StillRecording(frames, c.Screen));
    }
    const fs::path actualPath = work / "actual.png";
    // Another assets folder: how scripts/update-pictures.sh shows a deliberate change failing.
    if (const char* assets = std::getenv("TH_PICTURE_ASSETS")) args.insert(args.end(), {"--assets", assets});
    args.insert(args.end(), {"--data-dir", (work / "data").string(), "--replay", recording.string(),
                             "--frames", std::to_string(frames), "--screenshot", actualPath.string()});
    const TidyhandRun run = RunTidyhand(args);
    ASSERT_EQ(run.Exit, 0) << run.Err;

    std::string error;
    const RgbaPicture actual = LoadPicture(actualPath.string(), error);
    ASSERT_TRUE(error.empty()) << error;
    const fs::path referencePath = k_Here / "reference" / (c.Name + ".png");
    if (std::getenv("TH_UPDATE_PICTURES")) {
        fs::create_directories(referencePath.parent_path());
        fs::copy_file(actualPath, referencePath, fs::copy_options::overwrite_existing);
        fs::remove_all(work);
        GTEST_SKIP() << "reference written: " << referencePath;
    }
    const RgbaPicture reference = LoadPicture(referencePath.string(), error);
    ASSERT_TRUE(error.empty()) << error << " (scripts/update-pictures.sh makes the references)";
    const PictureDifference difference = ComparePictures(reference, actual);
    std::cout << c.Name << ": " << difference.Describe() << "\n";
    if (!difference.Same()) {
        const fs::path out = fs::path(TH_BINARY_DIR) / "pictures" / (c.Name + "-difference.png");
        fs::create_directories(out.parent_path());
        SavePicture(DifferencePicture(reference, actual, difference), out.string());
        ADD_FAILURE() << c.Name << ": " << difference.Describe()
                      << "; reference | actual | difference: " << out;
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Picture, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PictureCase>& i_Info) { return i_Info.param.Name; });

// The comparison itself, on a shipped reference: noise and a one-pixel shift pass, a changed patch
// fails and is the only part the difference picture marks.
TEST(PictureCompare, PassesNoiseAndShiftsAndCatchesAChangedPatch) {
    std::string error;
    const RgbaPicture reference = LoadPicture((k_Here / "reference" / "level_1_start.png").string(), error);
    if (!error.empty()) GTEST_SKIP() << error;
    const int w = reference.Width, h = reference.Height;
    auto pixel = [&](RgbaPicture& p, int x, int y) {
        return &p.Pixels[(static_cast<std::size_t>(y) * w + x) * 4];
    };

    RgbaPicture noisy = reference;
    for (std::size_t i = 0; i < noisy.Pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            noisy.Pixels[i + c] = static_cast<std::uint8_t>(
                std::clamp(int(noisy.Pixels[i + c]) + int((i / 4 + c) % 3) - 1, 0, 255));
    EXPECT_TRUE(ComparePictures(reference, noisy).Same()) << ComparePictures(reference, noisy).Describe();

    RgbaPicture shifted = reference;
    for (int y = 0; y < h; ++y)
        for (int x = w - 1; x > 0; --x) std::copy_n(pixel(shifted, x - 1, y), 4, pixel(shifted, x, y));
    EXPECT_TRUE(ComparePictures(reference, shifted).Same()) << ComparePictures(reference, shifted).Describe();

    // A 40 px patch recoloured, about the size of a body on the floor.
    RgbaPicture changed = reference;
    for (int y = h / 2; y < h / 2 + 40; ++y)
        for (int x = w / 2; x < w / 2 + 40; ++x) {
            std::uint8_t* p = pixel(changed, x, y);
            p[0] = static_cast<std::uint8_t>(255 - p[0]), p[1] = static_cast<std::uint8_t>(255 - p[1]);
        }
    const PictureDifference d = ComparePictures(reference, changed);
    EXPECT_FALSE(d.Same()) << d.Describe();
    const RgbaPicture diff = DifferencePicture(reference, changed, d);
    ASSERT_EQ(diff.Width, w * 3 + 16);
    auto red = [&](int x, int y) {
        const std::uint8_t* p =
            &diff.Pixels[(static_cast<std::size_t>(y) * diff.Width + 2 * (w + 8) + x) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    EXPECT_TRUE(red(w / 2 + 20, h / 2 + 20));
    EXPECT_FALSE(red(10, 10));
    EXPECT_FALSE(
        ComparePictures(reference, RgbaPicture{w / 2, h, std::vector<std::uint8_t>(w / 2 * h * 4)}).Same());
}

} // namespace

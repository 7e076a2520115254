// The level builder against the shipped templates: every description in tools/levels/ and the hose
// come out byte for byte as assets/templates/ holds them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/LevelBuilder.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using th::test::ReadText;

namespace {

std::vector<fs::path> Descriptions() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(TH_SOURCE_DIR) / "tools/levels"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(LevelBuilder, ShippedTemplatesAreWhatTheBuilderWrites) {
    const fs::path assets = TH_ASSETS_DIR;
    const double ratio = LevelBuilder::ReadBloodRatio(assets / "config/GameConfig.json");
    const auto descriptions = Descriptions();
    // With no descriptions found, the loop below would run zero times and check nothing, so an
    // empty list stops the test here.
    ASSERT_FALSE(descriptions.empty());
    for (auto& d : descriptions) {
        // The name inside the built result, not the description's file name, picks the template it
        // is compared with.
        const LevelBuilder::Result r = LevelBuilder::BuildFile(d, ratio);
        EXPECT_EQ(LevelBuilder::Dump(r.Template), ReadText(assets / "templates" / (r.Name + ".json"))) << d;
    }
    // The hose takes no description and no ratio, so it is compared apart from the loop.
    EXPECT_EQ(LevelBuilder::Dump(LevelBuilder::Hose()), ReadText(assets / "templates/Hose.json"));
}

namespace {
// The smallest level: every required section, one of each piece.
const char* const k_Small = R"({
  "name": "Small",
  "room": {"size": 8},
  "player": {"at": [0, -3]},
  "props": [{"kind": "crate", "at": [2, 2], "dynamic": true}],
  "bodies": [{"at": [1.5, 1]}],
  "disposal": [{"kind": "dumpster", "name": "Dumpster", "at": [-2, 3], "yaw": 180}],
  "hydrant": {"at": [3, -3]},
  "exit": {"kind": "portal", "at": [-2.5, -2.5]},
  "bombs": [{"at": [0, 0], "throws": ["body 1", "prop 1"]}],
  "blood": {"splats": [{"at": [1.5, 1], "radius": 0.8}]}
})";

std::string Edited(const std::string& i_From, const std::string& i_To) {
    std::string t = k_Small;
    const auto at = t.find(i_From);
    EXPECT_NE(at, std::string::npos) << i_From;
    return t.replace(at, i_From.size(), i_To);
}
} // namespace

TEST(LevelBuilder, ABrokenDescriptionNamesTheFileTheLineAndTheMember) {
    const double ratio = 0.03;
    // The unedited text has to build, so that each failure below comes from its one edit.
    EXPECT_NO_THROW(LevelBuilder::BuildText(k_Small, "Small.json", ratio));
    struct Case {
        std::string Text;
        std::string Error;
    };
    const Case cases[] = {
        {Edited("\"hydrant\"", "\"hydrent\""),
         "Small.json:8: 'hydrant' is missing; the description: unknown key 'hydrent'"},
        {Edited("\"at\": [1.5, 1]}]", "\"at\": [1.5, 1], \"shirts\": 1}]"),
         "Small.json:6: bodies[0]: unknown key 'shirts'"},
        {Edited("\"bodies\": [{\"at\": [1.5, 1]}]", "\"bodies\": [{\"at\": [1.5, 9]}]"),
         "Small.json:6: bodies[0].at: the body at (1.5, 9) is off the floor, which runs 4 m either way "
         "across and 4 m "
         "either way deep"},
        {Edited("\"splats\": [{\"at\": [1.5, 1]", "\"splats\": [{\"at\": [-5, 1]"),
         "Small.json:11: blood.splats[0].at: blood at (-5, 1) is off the floor"},
        {Edited("\"radius\": 0.8", "\"radius\": 0"),
         "Small.json:11: blood.splats[0].radius: a splat's radius is above 0"},
        {Edited("\"body 1\"", "\"body 2\""),
         "Small.json:10: bombs[0].throws[0]: 'body 2' is not a body or a dynamic prop"},
        {Edited(", \"dynamic\": true", ""),
         "Small.json:10: bombs[0].throws[1]: 'prop 1' is not a body or a dynamic prop"},
        {Edited("\"bodies\"", "\"walls\": [{\"from\": [-4, -1], \"to\": [4, -1]}], \"bodies\""),
         "Small.json:6: bodies[0].at: no path to the body at (1.5, 1): walls and fixed props shut it off"},
        {Edited("\"Small\"", "\"../../Small\""), "Small.json:2: name: '../../Small' is not a plain name"},
        {Edited("\"kind\": \"crate\"", "\"kind\": \"crater\""),
         "Small.json:5: props[0]: only crates and barrels can be dynamic, not 'crater'"},
        {Edited("\"at\": [0, -3]", "\"at\": [0]"), "Small.json:4: player.at: expected [x, z]"},
        {Edited("\"size\": 8", "\"size\": \"big\""),
         "Small.json:3: room.size: expected a list, found string"},
        {Edited("\"room\": {\"size\": 8},", "\"room\": {\"size\": 8},,"), "Small.json:3: not valid JSON: "},
    };
    for (const Case& c : cases) {
        try {
            LevelBuilder::BuildText(c.Text, "Small.json", ratio);
            ADD_FAILURE() << "built: " << c.Error;
        } catch (const LevelBuilder::Error& e) {
            // Finding the text at position 0 makes this a prefix match, which leaves room for
            // details after it, as in the "not valid JSON: " case.
            EXPECT_EQ(std::string(e.what()).rfind(c.Error, 0), 0u) << e.what();
        }
    }
}

TEST(LevelBuilder, OnlyARegularFileIsRead) {
    th::test::TempDir dir;
    const fs::path fifo = dir.Path() / "Fifo.json";
    // Opening a pipe to read normally waits for a writer, and none ever comes here, so a reader
    // that opened it before checking its type could hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& file : {fifo, dir.Path()}) {
        try {
            LevelBuilder::BuildFile(file, 0.03);
            ADD_FAILURE() << "built " << file;
        } catch (const LevelBuilder::Error& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": is not a regular file");
        }
        // The ratio reader must refuse the same two paths, but only the error's type is checked
        // here, not its words.
        EXPECT_THROW(LevelBuilder::ReadBloodRatio(file), LevelBuilder::Error) << file;
    }
}

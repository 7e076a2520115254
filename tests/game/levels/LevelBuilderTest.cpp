// The level builder against the shipped templates: every description in tools/levels/ and the hose
// come out byte for byte as assets/templates/ holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/LevelBuilder.h"
#include "tests/support/FileText.h"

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
    ASSERT_FALSE(descriptions.empty());
    for (auto& d : descriptions) {
        const LevelBuilder::Result r = LevelBuilder::BuildFile(d, ratio);
        EXPECT_EQ(LevelBuilder::Dump(r.Template), ReadText(assets / "templates" / (r.Name + ".json"))) << d;
    }
    EXPECT_EQ(LevelBuilder::Dump(LevelBuilder::Hose()), ReadText(assets / "templates/Hose.json"));
}

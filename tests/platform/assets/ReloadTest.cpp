// Reading loaded assets again, as live editing does: the same objects with the new contents, nothing
// changed by a broken file, and documents made in place of files.
#include <gtest/gtest.h>

#include "TestTypes.h"

using namespace th;
using namespace th::test;

namespace {
// A fresh folder and engine serve each test. The folder is declared before the engine, so it is
// destroyed after it and the files outlast everything that may read them.
struct Reloads : ::testing::Test {
    void SetUp() override {
        RegisterTestTypes();
        db = &AssetDatabase::Of(engine);
        db->SetRoot(dir.Root());
        dir.Write("config/Settings.json",
                  R"({"type": "Settings", "Input": {"Size": 2}, "Level": "templates/L1.json"})");
        dir.Write("templates/L1.json", R"({"type": "Template", "root": {"name": "L1"}})");
    }
    AssetsDir dir;
    Engine engine;
    AssetDatabase* db = nullptr;
};

TEST_F(Reloads, AConfigurationAssetAndATemplateAreReadAgainIntoTheSameObjects) {
    Settings& s = db->Load<Settings>("config/Settings.json");
    Template& level = *s.Level;
    // A path that was never loaded gives false, not an exception, even though no such file was
    // written.
    EXPECT_FALSE(db->Reload("config/Other.json")) << "not loaded";
    dir.Write("config/Settings.json",
              R"({"type": "Settings", "Input": {"Size": 5}, "Debug": false, "Level": "templates/L1.json"})");
    // Size goes from 2 to 5, and Debug from its default true to false. The references s and level
    // were taken before the reload, so the checks below also prove that neither object was
    // replaced.
    ASSERT_TRUE(db->Reload("config/Settings.json"));
    EXPECT_EQ(&db->Load<Settings>("config/Settings.json"), &s);
    EXPECT_FLOAT_EQ(s.Input.Size, 5);
    EXPECT_FALSE(s.Debug);
    EXPECT_EQ(s.Level.Get(), &level);

    dir.Write("templates/L1.json", R"({"type": "Template", "root": {"name": "L1 again"}})");
    ASSERT_TRUE(db->Reload("templates/L1.json"));
    EXPECT_EQ(level.Root()->Name(), "L1 again");
}

TEST_F(Reloads, ABrokenFileThrowsNamingItAndLeavesTheAssetAsItWas) {
    Settings& s = db->Load<Settings>("config/Settings.json");
    // The template's object tree is remembered by address for the last check, where the broken
    // text still names its root L1 and a comparison of names would show nothing.
    const GameObject* root = s.Level->Root();
    const char* broken[] = {
        R"({"type": "Settings", "Input": {"Size": 7}, "Debug": 3})", // a member of the wrong kind
        R"({"type": "Settings", "Input": {"Size": 7}, "Level": "templates/none.json"})", // a missing reference
        R"({"type": "Settings", "Input": {"Size": 7},)",                                 // not JSON
        R"({"type": "Spinner"})",                                                        // another type
    };
    // The first three texts carry a Size of 7 ahead of their fault, so a reload that wrote members
    // as it read them would leave 7 here instead of 2. The message must name the config folder
    // even where the file that is missing is a template.
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        dir.Write("config/Settings.json", text);
        try {
            db->Reload("config/Settings.json");
            ADD_FAILURE() << "reloaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("config/"), std::string::npos) << e.what();
        }
        EXPECT_FLOAT_EQ(s.Input.Size, 2) << "untouched";
        EXPECT_TRUE(s.Debug);
    }
    dir.Write("templates/L1.json",
              R"({"type": "Template", "root": {"name": "L1", "components": [{"type": "Nope"}]}})");
    EXPECT_THROW(db->Reload("templates/L1.json"), AssetError);
    EXPECT_EQ(s.Level->Root(), root);
}

TEST_F(Reloads, ADocumentSourceStandsInForTheFilesItMakes) {
    // No templates/Made.json is written to the folder, so its content can come only from this
    // function. Returning nullopt hands the path back to the ordinary file lookup, which L1 then
    // shows.
    db->SetDocumentSource([](const std::string& i_Path) -> std::optional<Json> {
        if (i_Path != "templates/Made.json") return std::nullopt;
        return Json::parse(R"({"type": "Template", "root": {"name": "Made in code"}})");
    });
    EXPECT_EQ(db->LoadTemplate("templates/Made.json").Root()->Name(), "Made in code");
    EXPECT_EQ(db->LoadTemplate("templates/L1.json").Root()->Name(), "L1") << "other paths are their files";
}
} // namespace

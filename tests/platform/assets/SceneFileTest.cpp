#include <gtest/gtest.h>
#include <unistd.h>

#include "TestTypes.h"

using namespace th;
using namespace th::test;

namespace {
struct SceneFiles : ::testing::Test {
    void SetUp() override {
        RegisterTestTypes();
        db = &AssetDatabase::Of(engine);
        db->SetRoot(dir.Root());
        db->InstallSceneResolver(engine);
    }
    AssetsDir dir;
    Engine engine;
    AssetDatabase* db = nullptr;
};

const char* k_Good = R"({
  "type": "Scene",
  "objects": [
    { "name": "Root", "id": "root", "tag": "Exit", "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0] },
      "components": [ { "type": "Spinner", "id": "spin", "Speed": 12.5, "Turns": 3, "Clockwise": false,
                        "Label": "hi", "Axis": [1, 0, 0], "Tint": "#FF000080", "Mood": 1,
                        "Target": "#kid", "Partner": "#kidspin", "Stops": ["#root", "#kid"] } ],
      "children": [
        { "name": "Kid", "id": "kid", "active": false,
          "components": [ { "type": "Spinner", "id": "kidspin", "Partner": "#spin" } ] }
      ] }
  ]
})";
} // namespace

TEST_F(SceneFiles, LoadsObjectsFieldsAndReferences) {
    dir.Write("scenes/Main.json", k_Good);
    engine.LoadScene("Main");
    GameObject* root = engine.FindObject("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Exit");
    EXPECT_FLOAT_EQ(root->GetTransform().Position().y, 2);
    auto* s = root->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->Speed, 12.5f);
    EXPECT_EQ(s->Turns, 3);
    EXPECT_FALSE(s->Clockwise);
    EXPECT_EQ(s->Label, "hi");
    EXPECT_EQ(s->Mood, eMood::Angry);
    EXPECT_NEAR(s->Tint.a, 128.f / 255.f, 1e-6f);
    GameObject* kid = root->FindChild("Kid");
    EXPECT_EQ(s->Target.Get(), kid);
    EXPECT_EQ(s->Partner.Get(), kid->GetComponent<Spinner>());
    EXPECT_EQ(kid->GetComponent<Spinner>()->Partner.Get(), s);
    ASSERT_EQ(s->Stops.size(), 2u);
    EXPECT_EQ(s->Stops[0].Get(), root);
    EXPECT_EQ(s->AwakeCount, 1);
    EXPECT_EQ(kid->GetComponent<Spinner>()->AwakeCount, 0); // inactive
}

TEST_F(SceneFiles, ConfigurationAssetsKeepDefaultsForMissingMembersAndLoadOnce) {
    dir.Write("config/Settings.json",
              R"({"type": "Settings", "Input": {"Values": [1, 2]}, "Level": "templates/L1.json"})");
    dir.Write("templates/L1.json", R"({"type": "Template", "root": {"name": "L1"}})");
    auto& s = db->Load<Settings>("config/Settings.json");
    EXPECT_FLOAT_EQ(s.Input.Size, 0.33f);
    EXPECT_EQ(s.Input.Values, (std::vector<int>{1, 2}));
    EXPECT_TRUE(s.Debug);
    ASSERT_TRUE(s.Level);
    EXPECT_EQ(s.Level->Root()->Name(), "L1");
    EXPECT_EQ(&db->Load<Settings>("config/../config/Settings.json"), &s);
    EXPECT_EQ(db->LoadAllPackaged<Settings>(), (std::vector<Settings*>{&s}));
}

struct Malformed {
    const char* Name;
    const char* Text;
    std::vector<std::string> MessageParts; // each must appear in the error
};

TEST_F(SceneFiles, MalformedFilesFailNamingFileObjectAndMemberAndLeaveTheLoadedScene) {
    dir.Write("scenes/Main.json", k_Good);
    engine.LoadScene("Main");
    const std::vector<Malformed> cases = {
        {"NotJson", "{ \"objects\": [ ", {"scenes/NotJson.json", "not valid JSON"}},
        {"UnknownComponent",
         R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         {"scenes/UnknownComponent.json", "'A'", "Rocket", "unknown component"}},
        {"UnknownField",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Spinner", "Sped": 1}]}]}]})",
         {"scenes/UnknownField.json", "'A/B'", "Sped", "unknown field"}},
        {"WrongType",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "Speed": "fast"}]}]})",
         {"scenes/WrongType.json", "'A'", "Speed", "expected a number"}},
        {"WrongElement",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "Stops": ["#A", 3]}]}]})",
         {"'A'", "Stops[1]", "reference string"}},
        {"Dangling",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "Target": "#nobody"}]}]})",
         {"scenes/Dangling.json", "'A", "Target", "dangling reference '#nobody'"}},
        {"WrongRefType",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "Partner": "#b"}]}, {"name": "B", "id": "b"}]})",
         {"Partner", "wrong type"}},
        {"UnknownObjectMember",
         R"({"objects": [{"name": "A", "colour": 3}]})",
         {"'A'", "colour", "unknown member"}},
        {"BadTransform",
         R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         {"'A'", "transform.position", "3 numbers"}},
        {"DuplicateId",
         R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         {"'B'", "duplicate id"}},
        {"ExtraMember",
         R"({"type": "Scene", "objects": [{"name": "A"}], "extra": 1})",
         {"extra", "unknown member"}},
        {"TemplateAsScene",
         R"({"type": "Template", "objects": [{"name": "A"}]})",
         {"type", "expected \"Scene\""}},
    };
    for (const auto& c : cases) {
        dir.Write(std::string("scenes/") + c.Name + ".json", c.Text);
        try {
            engine.LoadScene(c.Name);
            ADD_FAILURE() << c.Name << " loaded";
        } catch (const AssetError& e) {
            for (auto& part : c.MessageParts)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.Name << ": " << e.what();
        }
        EXPECT_EQ(engine.ActiveScene().Name(), "Main") << c.Name;
        EXPECT_NE(engine.FindObject("Root"), nullptr) << c.Name;
        EXPECT_EQ(engine.FindObject("A"), nullptr) << c.Name;
    }
}

TEST_F(SceneFiles, AssetPathsStayInsideTheAssetsFolderAndBrokenConfigIsSkippedWithAnError) {
    EXPECT_THROW(db->Load<Settings>("../outside.json"), AssetError);
    EXPECT_THROW(db->Load<Settings>("/etc/passwd"), AssetError);
    EXPECT_THROW(db->Load<Settings>("config/missing.json"), AssetError);
    dir.Write("config/A.json", R"({"type": "Settings", "Debug": 3})");
    dir.Write("config/B.json", R"({"type": "Settings", "Debug": false})");
    const auto all = db->LoadAllPackaged<Settings>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0]->Debug);
}

/*
 * Writes JSON files into a scratch folder, loads them through a real engine and its asset
 * database, and checks the objects that come out. Scenes are loaded by name, either at once, where
 * a fault is thrown as AssetError, or in the background, where Step drives the work and a fault
 * ends up in the operation's Error. Configuration assets and templates are loaded by path and
 * shared between loads. The failure tests load a good scene first, so they can show that it
 * survives.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestTypes.h"
#include "tests/support/LogCapture.h"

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

// Root's component refers forward to "#kid" and "#kidspin", which appear later in the text, and
// the two Spinners refer to each other, so references can only be resolved once every object
// exists. Ids differ from names and may belong to an object or to a component.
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
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->Tint.a, 128.f / 255.f, 1e-6f);
    GameObject* kid = root->FindChild("Kid");
    EXPECT_EQ(s->Target.Get(), kid);
    // Partner holds a component, so "#kidspin" must lead to the Spinner itself and not to the
    // object carrying it, as Target does.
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
    // Input is present in the file but has no Size, so defaults must survive inside a nested group
    // as well as at the top level, where Debug is left out.
    EXPECT_FLOAT_EQ(s.Input.Size, 0.33f);
    EXPECT_EQ(s.Input.Values, (std::vector<int>{1, 2}));
    EXPECT_TRUE(s.Debug);
    ASSERT_TRUE(s.Level);
    EXPECT_EQ(s.Level->Root()->Name(), "L1");
    // The detour through ".." must be reduced to the same path before the lookup, or the file
    // would be loaded a second time as another object.
    EXPECT_EQ(&db->Load<Settings>("config/../config/Settings.json"), &s);
    EXPECT_EQ(db->LoadAllPackaged<Settings>(), (std::vector<Settings*>{&s}));
}

// The templates an array names are read ahead while the ones before are built: each loads as it
// would alone, a broken one fails naming itself, and what the failed load did not take is read
// afresh later (an edit made meanwhile is seen).
TEST_F(SceneFiles, TemplatesNamedInAnArrayLoadAsAloneAndWhatIsNotTakenIsReadAfresh) {
    auto level = [](const std::string& i_Name) {
        return R"({"type": "Template", "root": {"name": ")" + i_Name + R"("}})";
    };
    for (const char* n : {"L1", "L2", "L3", "L4", "L5", "L6"})
        dir.Write(std::string("templates/") + n + ".json", level(n));
    dir.Write("config/Settings.json",
              R"({"type": "Settings", "Levels": ["templates/L1.json", "templates/L2.json",
                                            "templates/L3.json", "templates/L4.json"]})");
    const auto& s = db->Load<Settings>("config/Settings.json");
    ASSERT_EQ(s.Levels.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.Levels[i]);
        EXPECT_EQ(s.Levels[i]->Root()->Name(), "L" + std::to_string(i + 1));
    }

    // Broken stands between L5 and L6, so the load fails when L6 has been named but its turn has
    // not come.
    dir.Write("templates/Broken.json", R"({"type": "Template", "root": {"name": )");
    dir.Write("config/Other.json",
              R"({"type": "Settings", "Levels": ["templates/L5.json", "templates/Broken.json",
                                         "templates/L6.json"]})");
    try {
        db->Load<Settings>("config/Other.json");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/Broken.json: not valid JSON"), std::string::npos)
            << e.what();
    }
    // L6 is rewritten after the failure. Had the text read ahead been kept, the name would still
    // be "L6".
    dir.Write("templates/L6.json", level("L6 edited"));
    EXPECT_EQ(db->Load<Template>("templates/L6.json").Root()->Name(), "L6 edited");
}

// One faulty scene. Name serves both as the file's name and as the scene name given to LoadScene,
// so it must be unique and fit for a file name.
struct Malformed {
    const char* Name;
    const char* Text;
    std::vector<std::string> MessageParts; // each must appear in the error
};

TEST_F(SceneFiles, MalformedFilesFailNamingFileObjectAndMemberAndLeaveTheLoadedScene) {
    dir.Write("scenes/Main.json", k_Good);
    engine.LoadScene("Main");
    // Each text has one fault, and the parts expected show how an error locates it: nested objects
    // by path, as in 'A/B', and array elements by an index from zero, so the 3 in ["#A", 3] is
    // Stops[1]. Most texts leave out the scene's type, which is allowed; only a type other than
    // "Scene" is an error. A new case should call its first object A, since the loop looks for
    // leftovers by that name.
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
        // The loop goes on with the same engine, so these checks also guard the next case: the
        // good scene is still active and no half-built A can be found.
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
    // Loading one file by path throws, but loading them all skips A.json, whose Debug is a number,
    // and returns only what B.json holds. The size is asserted before all[0] is read.
    const auto all = db->LoadAllPackaged<Settings>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0]->Debug);
}

namespace {
// Five objects: two roots, one with two children and a grandchild; references cross between them.
const char* k_Five = R"({
  "type": "Scene",
  "objects": [
    { "name": "A", "components": [ { "type": "Spinner", "Target": "#d" } ],
      "children": [ { "name": "B", "children": [ { "name": "C" } ] }, { "name": "D", "id": "d" } ] },
    { "name": "E", "components": [ { "type": "Spinner" } ] }
  ]
})";

// Put on an object of the old scene, it counts frames in which that scene was really updated.
struct Ticker : Component {
    int Updates = 0;
    void Update() override { ++Updates; }
};
} // namespace

TEST_F(SceneFiles, BackgroundLoadBuildsAnObjectPerFrameWhileTheOldSceneRunsAndHoldsActivation) {
    dir.Write("scenes/Main.json", k_Good);
    dir.Write("scenes/Five.json", k_Five);
    engine.LoadScene("Main");
    auto* ticker = engine.FindObject("Root")->AddComponent<Ticker>();
    // The frame-by-frame figures below hold only for this budget, which must be set before the
    // load starts.
    engine.BackgroundLoadBudget() = {0, 1};
    auto op = engine.LoadSceneAsync("Five");
    // Cleared before the first Step, so the finished scene has to wait. Otherwise it could become
    // active within the eight frames and break the checks in the loop.
    op->AllowSceneActivation = false;
    // Five objects and the reference pass: 0.9 x built / 6 while building, then 0.9 and held.
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        engine.Step(1.f / 60);
        progress.push_back(op->Progress);
        EXPECT_FALSE(op->IsDone);
        EXPECT_EQ(engine.ActiveScene().Name(), "Main");
        EXPECT_EQ(engine.FindObject("A"), nullptr); // built aside, no hook ran
    }
    // One object gives 0.9 x 1 / 6 = 0.15 and four give 0.6. The fifth frame goes straight to 0.9
    // without stopping at 0.75, so the last object and the reference pass share it.
    const std::vector<float> expected = {0.15f, 0.3f, 0.45f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    // Eight steps must give eight updates, so building never holds up the old scene. The count is
    // read now because the ticker sits on Root, which is gone after activation.
    EXPECT_EQ(ticker->Updates, 8);

    op->AllowSceneActivation = true;
    engine.Step(1.f / 60);
    EXPECT_TRUE(op->IsDone);
    EXPECT_FLOAT_EQ(op->Progress, 1);
    EXPECT_TRUE(op->Error.empty());
    EXPECT_EQ(engine.ActiveScene().Name(), "Five");
    EXPECT_EQ(engine.FindObject("Root"), nullptr);
    GameObject* a = engine.FindObject("A");
    ASSERT_NE(a, nullptr);
    // A is built before D, so this link is missing until the reference pass has run.
    EXPECT_EQ(a->GetComponent<Spinner>()->Target.Get(), engine.FindObject("D"));
    EXPECT_EQ(a->GetComponent<Spinner>()->AwakeCount, 1);
    EXPECT_EQ(a->GetComponent<Spinner>()->PreloadsAtAwake, 1); // preloaded once, while it was built
    EXPECT_NE(a->FindPath("B/C"), nullptr);
}

// The scene's creation hooks read the packaged configuration: a background load brings it in a
// file a slice before the scene's objects, the templates a configuration asset names before it,
// so the frame that activates the scene does not load it all. A broken file is reported once.
TEST_F(SceneFiles, BackgroundLoadBringsThePackagedConfigurationAFileASliceNamedTemplatesFirst) {
    dir.Write("scenes/Main.json", k_Good);
    dir.Write("scenes/Five.json", k_Five);
    dir.Write("templates/L1.json", R"({"type": "Template", "root": {"name": "L1"}})");
    dir.Write("config/A.json", R"({"type": "Settings", "Level": "templates/L1.json"})");
    dir.Write("config/B.json", R"({"type": "Settings", "Debug": 3})");
    dir.Write("config/C.json", R"({"type": "Settings"})");
    engine.LoadScene("Main");
    EXPECT_FALSE(db->IsLoaded("config/A.json")) << "a load at once leaves the configuration alone";
    engine.BackgroundLoadBudget() = {0, 1};
    // The capture stays in place through the later LoadAllPackaged call, so a second report of
    // B.json would be counted too.
    test::LogCapture log;
    auto op = engine.LoadSceneAsync("Five");
    // A.json names L1, so the first frame brings only the template and the second brings A itself.
    // The third frame goes to B.json, which fails and leaves the row unchanged, and C follows in
    // the fourth.
    const std::vector<std::vector<bool>> expected = {
        // L1, A, B, C loaded after each frame
        {true, false, false, false},
        {true, true, false, false},
        {true, true, false, false},
        {true, true, false, true},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        engine.Step(1.f / 60);
        const std::vector<bool> loaded = {db->IsLoaded("templates/L1.json"), db->IsLoaded("config/A.json"),
                                          db->IsLoaded("config/B.json"), db->IsLoaded("config/C.json")};
        EXPECT_EQ(loaded, expected[i]) << "frame " << i + 1;
        // Configuration files do not count towards progress, which stays at 0 until the scene's
        // own objects are built.
        EXPECT_FLOAT_EQ(op->Progress, 0) << "frame " << i + 1;
    }
    // The limit of ten frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !op->IsDone; ++i) engine.Step(1.f / 60);
    EXPECT_TRUE(op->IsDone);
    EXPECT_EQ(engine.ActiveScene().Name(), "Five");
    // A and C come back in that order. B is left out again, and its single entry in
    // PackagedFailures and in the log shows that its failure is remembered.
    const auto all = db->LoadAllPackaged<Settings>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Level.Get(), &db->LoadTemplate("templates/L1.json"));
    ASSERT_EQ(db->PackagedFailures().size(), 1u);
    EXPECT_NE(db->PackagedFailures()[0].find("config/B.json"), std::string::npos);
    EXPECT_EQ(log.Count(eLogLevel::Error, {"config/B.json"}), 1);
}

TEST_F(SceneFiles, BackgroundLoadThatFailsPartWayEndsWithTheErrorAndKeepsTheLoadedScene) {
    dir.Write("scenes/Main.json", k_Good);
    dir.Write(
        "scenes/Broken.json",
        R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C", "components": [{"type": "Rocket"}]}]})");
    engine.LoadScene("Main");
    engine.BackgroundLoadBudget() = {0, 1};
    // Broken fails at its third object, after A and B were built aside. Missing has no file at
    // all, so its error names the scene instead of a path.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Broken", {"scenes/Broken.json", "'C'", "unknown component 'Rocket'"}},
        {"Missing", {"unknown scene 'Missing'"}},
    };
    for (const auto& [name, parts] : cases) {
        // A new capture for each case keeps the first case's error from satisfying the check for
        // the second.
        test::LogCapture log;
        auto op = engine.LoadSceneAsync(name);
        // Nothing is thrown from Step: a failed load counts as done, with the reason in Error, so
        // both must be looked at.
        for (int i = 0; i < 5 && !op->IsDone; ++i) engine.Step(1.f / 60);
        EXPECT_TRUE(op->IsDone) << name;
        for (const auto& part : parts) EXPECT_NE(op->Error.find(part), std::string::npos) << op->Error;
        EXPECT_TRUE(log.Has(eLogLevel::Error, {"scene load", name})) << name;
        EXPECT_EQ(engine.ActiveScene().Name(), "Main") << name;
        EXPECT_NE(engine.FindObject("Root"), nullptr) << name;
        // A was already built when C failed, yet it must not be reachable from the running scene.
        EXPECT_EQ(engine.FindObject("A"), nullptr) << name;
    }
}

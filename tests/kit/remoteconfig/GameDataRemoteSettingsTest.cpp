// A settings block overwritten from JSON, field by field.
#include "kit/remoteconfig/GameDataRemoteSettingsBase.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Fills a settings block from built-in values and lets JSON text replace its fields by name.
// ListFields pairs each name with a reference to the member, and that one list serves both reading
// and writing, so its order is also the order of the JSON output. The tests pass through Init,
// SetJson and the two text properties, and compare whole blocks by their compact text.
class LevelTuning : public VelmoraSDKSlim::GameDataRemoteSettingsBase {
public:
    int Lives = 0;
    std::string Name;
    bool Hard = false;
    std::vector<float> Speeds;

    // Hard and Speeds are left alone here and keep their initial values.
    void LoadFromGameConfiguration() override {
        Lives = 3;
        Name = "base";
    }

protected:
    void ListFields(Fields& i_Fields) override {
        i_Fields.Field("Lives", Lives).Field("Name", Name).Field("Hard", Hard).Field("Speeds", Speeds);
    }
};

// Without text the loaded value 3 stands. With text the block is loaded again and then Lives
// becomes 5, while Name keeps its loaded value. The callback is neither called nor kept in either
// case.
TEST(GameDataRemoteSettings, InitLoadsThenAppliesTheText) {
    LevelTuning t;
    bool called = false;
    t.Init(std::nullopt, [&] { called = true; });
    EXPECT_EQ(t.Lives, 3);
    t.Init(R"({"Lives": 5})", [&] { called = true; });
    EXPECT_EQ(t.Lives, 5);
    EXPECT_EQ(t.Name, "base");
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.OnValueChangedEditorCallback);
}

TEST(GameDataRemoteSettings, SetJsonOverwritesOnlyNamedFieldsOfTheRightType) {
    LevelTuning t;
    t.LoadFromGameConfiguration();
    const std::string before = t.SettingsJsonParsedNonPretty();
    th::test::LogCapture log;
    // The third text lacks its closing brace, so even the readable Lives in it must not be
    // applied.
    for (const char* unchanged :
         {"{}", R"({"Unknown": 1})", R"({"Lives": 9)", "[1, 2]", R"({"Lives": "many"})"}) {
        t.SetJson(unchanged);
        EXPECT_EQ(t.SettingsJsonParsedNonPretty(), before) << unchanged;
    }
    EXPECT_TRUE(log.Has(th::eLogLevel::Warning, {"\"Lives\"", "wrong type"}));
    // A wrong type costs just that field: Lives stays 3 while Name and Speeds from the same text
    // are taken.
    t.SetJson(R"({"Lives": "many", "Name": "n", "Speeds": [1.5, 2]})");
    EXPECT_EQ(t.Lives, 3);
    EXPECT_EQ(t.Name, "n");
    EXPECT_EQ(t.Speeds, (std::vector<float>{1.5f, 2.f}));
}

TEST(GameDataRemoteSettings, JsonPropertiesRoundTripInFieldOrder) {
    LevelTuning a;
    a.Lives = 4;
    a.Name = "x";
    a.Hard = true;
    EXPECT_EQ(a.SettingsJsonParsedNonPretty(), R"({"Lives":4,"Name":"x","Hard":true,"Speeds":[]})");
    EXPECT_NE(a.SettingsJsonParsedPretty().find("\n    \"Lives\": 4"), std::string::npos);
    LevelTuning b;
    // The indented text of one block, set on a fresh one, must give back the same compact text,
    // including the empty list.
    b.SetSettingsJsonParsedPretty(a.SettingsJsonParsedPretty());
    EXPECT_EQ(b.SettingsJsonParsedNonPretty(), a.SettingsJsonParsedNonPretty());
}

} // namespace

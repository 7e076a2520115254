// The dictionary stored as two parallel lists: loading, storing, bad lists and copies of a tree.
#include "kit/core/SerializedDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

namespace {
using namespace VelmoraSDKSlim;

// Copies the entries out in iteration order, so a comparison checks their order as well as their
// content, which lookups by key would miss.
std::vector<std::pair<std::string, int>> Entries(const SerializedDictionary<std::string, int>& i_D) {
    return {i_D.begin(), i_D.end()};
}

struct Holder : th::Component {
    SerializedDictionary<int, th::Ref<th::GameObject>> Targets;
    static void Reflect(th::Reflector<Holder>& r) { r.Field("Targets", &Holder::Targets); }
};
} // namespace

TEST(SerializedDictionaryTest, LoadingPairsTheListsByIndexAndARepeatedKeyKeepsItsLastValue) {
    SerializedDictionary<std::string, int> d;
    th::LoadContext ctx("test.json", nullptr);
    th::FieldCodec<SerializedDictionary<std::string, int>>::Read(
        th::Json::parse(R"({"keyData": ["b", "a", "b"], "valueData": [1, 2, 3]})"), d, ctx);
    // The first b gets 1 and a gets 2, then the second b replaces the 1 with 3 but keeps the first
    // place.
    EXPECT_EQ(Entries(d), (std::vector<std::pair<std::string, int>>{{"b", 3}, {"a", 2}}));

    d["c"] = 4;
    // Both lists are rebuilt from the entries, so the repeated b is gone and the new c comes last.
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d.valueData, (std::vector<int>{3, 2, 4}));
}

TEST(SerializedDictionaryTest, ListsOfDifferentLengthsAreAClearError) {
    SerializedDictionary<std::string, int> d;
    th::LoadContext ctx("scenes/Game.json", nullptr);
    // The object path has to appear in the message beside the file name, so that whoever edits the
    // data can find the bad lists.
    ctx.ObjectPath = "Pool";
    try {
        th::FieldCodec<SerializedDictionary<std::string, int>>::Read(
            th::Json::parse(R"({"keyData": ["a", "b"], "valueData": [1]})"), d, ctx);
        ADD_FAILURE() << "loaded";
    } catch (const th::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Game.json at 'Pool'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("keyData has 2 entries and valueData 1"), std::string::npos);
    }
    // The same mismatch without the codec: the hook has no load context to name a place from, so
    // it throws a plain invalid_argument. The dictionary stays empty and does not keep the one
    // pair that would have matched.
    d.keyData = {"a", "b"};
    d.valueData = {1};
    EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_TRUE(d.empty());
}

TEST(SerializedDictionaryTest, ACopiedTreeKeepsTheOrderAndItsReferencesFollowTheCopy) {
    th::TypeRegistry::Instance().RegisterComponent<Holder>("SerializedDictionaryTest.Holder");
    th::Engine e;
    auto tree = e.CreateDetachedObject("Tree");
    auto* h = tree->AddComponent<Holder>();
    th::GameObject* inside = e.CreateObject("Inside", tree.get());
    th::GameObject* outside = e.CreateObject("Outside");
    // The keys go in unsorted, so a copy that sorted them would give 1, 3, 5. Keys 5 and 3 point
    // into the tree and key 1 points out of it.
    for (int k : {5, 1, 3}) h->Targets[k] = k == 1 ? outside : inside;
    auto copy = th::CloneTree(e, *tree);
    auto* c = copy->GetComponent<Holder>();
    std::vector<int> keys;
    for (auto& [k, v] : c->Targets) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{5, 1, 3}));
    // References to an object within the tree move to its counterpart in the copy, while the one
    // to Outside still names the same object.
    EXPECT_EQ(c->Targets.At(5).Get(), copy->FindChild("Inside"));
    EXPECT_EQ(c->Targets.At(3).Get(), copy->FindChild("Inside"));
    EXPECT_EQ(c->Targets.At(1).Get(), outside);
}

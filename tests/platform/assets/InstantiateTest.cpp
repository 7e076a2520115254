/*
 * Checks that copying an object tree, from a template or a live object, carries field values over
 * and points internal references at the copy's own objects. A temporary assets folder supplies the
 * template, and the engine owns the resulting copies.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestTypes.h"
#include "platform/assets/Instantiate.h"

using namespace th;
using namespace th::test;

TEST(Instantiate, CopiesFieldsAndRetargetsReferencesInsideTheTree) {
    RegisterTestTypes();
    AssetsDir dir;
    Engine engine;
    auto& db = AssetDatabase::Of(engine);
    db.SetRoot(dir.Root());
    dir.Write("templates/T.json", R"({"type": "Template", "root": {
        "name": "Level", "id": "lvl", "components": [{"type": "Spinner", "Speed": 7, "Target": "#door"}],
        "children": [{"name": "Door", "id": "door", "components": [{"type": "Spinner", "Partner": "#lvl"}]}]}})");
    Template& t = db.LoadTemplate("templates/T.json");
    EXPECT_EQ(t.Root()->GetComponent<Spinner>()->AwakeCount, 0); // templates never wake

    GameObject* outside = engine.CreateObject("Outside");
    // One copy is placed by position and rotation, the other by parent, both from the same
    // template.
    GameObject* a = Instantiate(t, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    GameObject* b = Instantiate(t, outside);
    for (GameObject* copy : {a, b}) {
        auto* s = copy->GetComponent<Spinner>();
        EXPECT_FLOAT_EQ(s->Speed, 7);
        EXPECT_EQ(s->AwakeCount, 1);
        // Must be this copy's own Door, neither the template's nor the other copy's.
        EXPECT_EQ(s->Target.Get(), copy->FindChild("Door"));
        EXPECT_EQ(copy->FindChild("Door")->GetComponent<Spinner>()->Partner.Get(), s);
    }
    EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 5);
    EXPECT_EQ(b->Parent(), outside);

    // A live copy keeps references that point outside its tree.
    a->GetComponent<Spinner>()->Partner = Ref<Spinner>(b->GetComponent<Spinner>());
    // a now has a Partner inside b, outside the copied tree, so c shares it, while Target still
    // moves to c's Door.
    GameObject* c = Instantiate(*a);
    EXPECT_EQ(c->GetComponent<Spinner>()->Partner.Get(), b->GetComponent<Spinner>());
    EXPECT_EQ(c->GetComponent<Spinner>()->Target.Get(), c->FindChild("Door"));
}

TEST(Instantiate, UnregisteredComponentsCannotBeCopied) {
    // Never registered, so copying has no type description to work from and must throw.
    struct Secret : Component {};
    Engine engine;
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Secret>();
    EXPECT_THROW(Instantiate(*o), AssetError);
}

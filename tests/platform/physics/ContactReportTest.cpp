/*
 * Checks which contact hooks fire, on which side and in what order, by flying, dropping and
 * overlapping bodies and comparing the recorded lines with an exact list. In the zone tests a
 * recorder on each object appends to one shared log, so the order of lines shows the order of
 * calls across objects. Most tests run to a known moment, clear the log, make one change and
 * compare what that change alone produced. The later tests cover which pairs may report at all,
 * what a collision carries, destruction inside a hook, and layer filtering.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/PhysicsSettings.h"

using namespace th;
using namespace th::test;
using Lines = std::vector<std::string>;

namespace {

// A static trigger zone at the origin and two gravity-free spheres flying through it along +X,
// B half a second behind A.
struct TwoBodiesThroughZone : ::testing::Test {
    Lines log; // outlives the engine, whose teardown still reports exits
    Engine e;
    GameObject* zone = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    ContactRecorder* zoneRec = nullptr;

    // The box reaches 1 m from the origin and the spheres have radius 0.5, so a sphere overlaps
    // the zone while its x lies between -1.5 and 1.5. At 5 m/s A is inside from 0.3 s to 0.9 s and
    // B from 0.6 s to 1.2 s. The run times in the tests depend on these windows, so a change to a
    // position, size or speed moves them all.
    void SetUp() override {
        zone = Spawn(e, "Zone", {0, 0, 0}, "Exit");
        Box(zone, {2, 2, 2}, true);
        zoneRec = Record(zone, log);
        a = Spawn(e, "A", {-3, 0, 0}, "DeadBody");
        Sphere(a, 0.5f);
        Body(a, 1, false)->SetVelocity({5, 0, 0});
        Record(a, log);
        b = Spawn(e, "B", {-4.5f, 0, 0}, "Player");
        Sphere(b, 0.5f);
        Body(b, 1, false)->SetVelocity({5, 0, 0});
        Record(b, log);
    }
};

} // namespace

TEST_F(TwoBodiesThroughZone, EntersAndExitsInOrderOnBothSides) {
    RunFor(e, 1.6f);
    EXPECT_EQ(log, (Lines{
                       "Zone TriggerEnter A/DeadBody",
                       "A TriggerEnter Zone/Exit",
                       "Zone TriggerEnter B/Player",
                       "B TriggerEnter Zone/Exit",
                       "Zone TriggerExit A/DeadBody",
                       "A TriggerExit Zone/Exit",
                       "Zone TriggerExit B/Player",
                       "B TriggerExit Zone/Exit",
                   }));
    // Each body spends about (2 + 1) m / 5 m/s = 0.6 s = 30 steps inside; stays count both bodies.
    EXPECT_NEAR(zoneRec->Stays, 60, 4);
    EXPECT_NEAR(a->GetComponent<ContactRecorder>()->Stays, 30, 2);
}

TEST_F(TwoBodiesThroughZone, StaysGoOutEveryStepInCreationOrder) {
    RunFor(e, 0.7f); // both inside
    log.clear();
    for (GameObject* o : {zone, a, b}) o->GetComponent<ContactRecorder>()->RecordStay = true;
    // A single step must give one stay per side and pair, with A's pair first because A was
    // created before B.
    e.Step(k_Step);
    EXPECT_EQ(log, (Lines{"Zone TriggerStay A/DeadBody", "A TriggerStay Zone/Exit",
                          "Zone TriggerStay B/Player", "B TriggerStay Zone/Exit"}));
}

TEST_F(TwoBodiesThroughZone, DeactivationSendsExitsToBothSidesAndReactivationEntersAgain) {
    RunFor(e, 0.5f); // A inside
    log.clear();
    // The exits are compared before any further step, so SetActive itself has to deliver them, and
    // to the object being switched off as well.
    a->SetActive(false);
    EXPECT_EQ(log, (Lines{"Zone TriggerExit A/DeadBody", "A TriggerExit Zone/Exit"}));
    log.clear();
    RunFor(e, 0.1f);
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    e.Step(k_Step);
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter A/DeadBody", "A TriggerEnter Zone/Exit"}));
}

TEST_F(TwoBodiesThroughZone, DestroyedBodySendsExitOnlyToTheOtherSide) {
    RunFor(e, 0.5f);
    log.clear();
    e.Destroy(a); // end of frame
    e.Step(k_Step);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Zone TriggerExit A/DeadBody");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone TriggerExit A/DeadBody"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A TriggerExit Zone/Exit"), 0);
    log.clear();
    RunFor(e, 1.5f); // B still goes through normally
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter B/Player", "B TriggerEnter Zone/Exit",
                          "Zone TriggerExit B/Player", "B TriggerExit Zone/Exit"}));
}

TEST_F(TwoBodiesThroughZone, DisabledColliderExitsAndItsOwnRecorderHearsIt) {
    RunFor(e, 0.7f); // both inside
    log.clear();
    // Only the collider goes away. A and its recorder stay active, which is why A still hears its
    // own exit, again without a step.
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(log, (Lines{"Zone TriggerExit A/DeadBody", "A TriggerExit Zone/Exit"}));
    log.clear();
    e.DestroyImmediate(zone); // the zone's own recorder is going and hears nothing
    // A's pair has already ended, so B's is the only one left for the zone's destruction to close.
    EXPECT_EQ(log, (Lines{"B TriggerExit Zone/Exit"}));
    log.clear();
    RunFor(e, 1.0f);
    EXPECT_TRUE(log.empty());
}

// All three objects overlap each other, which makes three pairs. Zone with Wall is static against
// static and Wall with Grip is kinematic against a static solid, so both stay silent. Only Zone
// with Grip, a trigger meeting a kinematic body, reports.
TEST(ContactRules, StaticPairsAndKinematicAgainstStaticReportNothingButTriggersMeetKinematics) {
    Lines log;
    Engine e;
    GameObject* zone = Spawn(e, "Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    Record(zone, log);
    GameObject* wall = Spawn(e, "Wall", {0.5f, 0, 0}); // static, overlapping the zone
    Box(wall, {1, 1, 1});
    Record(wall, log);
    GameObject* grip = Spawn(e, "Grip", {0, 0.5f, 0}); // kinematic, overlapping both
    Sphere(grip, 0.3f);
    Body(grip)->SetKinematic(true);
    Record(grip, log);
    RunFor(e, 0.1f);
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter Grip/Untagged", "Grip TriggerEnter Zone/Untagged"}));
}

TEST(ContactRules, CollisionEnterAndExitCarryTheOtherTagContactsAndVelocity) {
    Lines log;
    Engine e;
    GameObject* floor = Spawn(e, "Floor", {0, -0.5f, 0}, "Pushable");
    Box(floor, {10, 1, 10});
    auto* floorRec = Record(floor, log);
    GameObject* ball = Spawn(e, "Ball", {0, 1, 0});
    Sphere(ball, 0.5f);
    Body(ball, 2);
    auto* ballRec = Record(ball, log);
    RunFor(e, 1.0f);
    ASSERT_EQ(log, (Lines{"Floor CollisionEnter Ball/Untagged", "Ball CollisionEnter Floor/Pushable"}));
    // This refers to an element of the recorder's vector, which a later CollisionEnter may
    // reallocate, so it is read only before the next step.
    const Collision& hit = ballRec->Collisions.at(0);
    EXPECT_EQ(hit.GetGameObject().Tag(), "Pushable");
    EXPECT_EQ(hit.OtherBody, nullptr);
    ASSERT_FALSE(hit.Contacts.empty());
    EXPECT_NEAR(hit.Contacts[0].Normal.y, 1, 1e-3); // pushes the ball up
    EXPECT_NEAR(hit.Contacts[0].Point.y, 0, 0.05);
    // The ball falls 0.5 m before it touches, reaching about sqrt(2 * 9.81 * 0.5) = 3.1 m/s
    // downwards. Seen from the ball the floor approaches upwards, hence the positive sign.
    EXPECT_GT(hit.RelativeVelocity.y, 2); // the floor comes up at the falling ball
    EXPECT_NEAR(floorRec->Collisions.at(0).Contacts[0].Normal.y, -1, 1e-3);

    log.clear();
    // At this height the ball is 2.5 m clear of the floor and falls only about a centimetre in two
    // steps, so no new enter can follow the exits.
    ball->GetTransform().SetPosition({0, 3, 0}); // lifted by game code
    e.Step(k_Step);
    e.Step(k_Step);
    EXPECT_EQ(log, (Lines{"Floor CollisionExit Ball/Untagged", "Ball CollisionExit Floor/Pushable"}));
}

TEST(ContactRules, HookThatDestroysTheOtherObjectStopsItsReports) {
    struct Killer : Component {
        // The zone's hook runs before the body's own, so the body is destroyed while its enter is
        // still due. Its recorder must then get neither that enter nor an exit.
        void OnTriggerEnter(Collider& i_O) override { GetEngine().DestroyImmediate(&i_O.GetGameObject()); }
    };
    Lines log;
    Engine e;
    GameObject* zone = Spawn(e, "Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    zone->AddComponent<Killer>();
    // Neighbours are 0.3 m apart with radius 0.2, so they do not touch one another and every pair
    // here involves the zone.
    for (int i = 0; i < 3; ++i) {
        GameObject* o = Spawn(e, "Body" + std::to_string(i), {0.3f * i, 0, 0});
        Sphere(o, 0.2f);
        Body(o, 1, false);
        Record(o, log);
    }
    RunFor(e, 0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.FindObject("Body0"), nullptr);
    EXPECT_EQ(e.FindObject("Body2"), nullptr);
    EXPECT_EQ(e.GetOrAddSystem<PhysicsWorld>().ContactPairCount(), 0u);
}

// Layers that do not meet pass through each other and report nothing; a trigger on another layer
// still hears both; the pair meets again once the layer component is disabled.
TEST(PhysicsSettings, IgnoredLayerPairsPassThroughWhileTheSettingsAreEnabled) {
    std::vector<std::string> log; // outlives the engine, whose teardown still reports exits
    Engine e;
    GameObject* holder = e.CreateObject("Layers");
    holder->SetActive(false);
    auto* settings = holder->AddComponent<PhysicsSettings>();
    // The pair is added while the holder is inactive, so the list is already filled when the
    // settings become active.
    settings->IgnoreLayers.push_back({1, 2});
    holder->SetActive(true);
    GameObject* floor = Spawn(e, "Floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    GameObject* carrier = Spawn(e, "Carrier", {0, 0.5f, 0});
    Box(carrier, {1, 1, 1})->SetLayer(1);
    Body(carrier, 70, false)->SetVelocity({2, 0, 0});
    carrier->AddComponent<ContactRecorder>()->Log = &log;
    GameObject* carried = Spawn(e, "Carried", {1.5f, 0.3f, 0});
    Box(carried, {0.6f, 0.6f, 0.6f})->SetLayer(2);
    Body(carried, 10, true);
    GameObject* zone = Spawn(e, "Zone", {1.5f, 0.5f, 0});
    Sphere(zone, 1.2f, true); // layer 0: meets both
    zone->AddComponent<ContactRecorder>()->Log = &log;
    // The carrier covers 2 m in this time. If the layers met, its front face at x = 0.5 would
    // reach the carried box at x = 1.2 after 0.35 s and push it along.
    RunFor(e, 1.0f);
    auto has = [&](const std::string& i_Line) {
        return std::find(log.begin(), log.end(), i_Line) != log.end();
    };
    EXPECT_FALSE(has("Carrier CollisionEnter Carried/Untagged"));
    EXPECT_TRUE(has("Zone TriggerEnter Carrier/Untagged"));
    EXPECT_TRUE(has("Zone TriggerEnter Carried/Untagged"));
    EXPECT_NEAR(carried->GetTransform().Position().x, 1.5f, 0.05f); // not pushed
    EXPECT_GT(carrier->GetTransform().Position().x, 1.5f);          // went through it

    auto& world = *e.FindSystem<PhysicsWorld>();
    // The pair was listed as {1, 2}, and asking with the layers swapped must give the same answer.
    EXPECT_FALSE(world.LayersCollide(2, 1));
    holder->SetActive(false);
    EXPECT_TRUE(world.LayersCollide(1, 2));
}

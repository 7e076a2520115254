/*
 * Runs small scenes through the engine and compares positions, velocities and query results with
 * values worked out by hand from the masses, speeds and step length. Each test or table case
 * builds its own engine, so no state carries over between them. Some results are read straight
 * after a call, which pins down that the call acts at once, and others only after a step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace th;
using namespace th::test;

namespace {

// The box is 1 m thick and centred at -0.5, which puts the surface at y = 0. Resting heights in
// the tests are therefore just the half height or radius of the body.
GameObject* StaticFloor(Engine& i_E) {
    GameObject* f = Spawn(i_E, "Floor", {0, -0.5f, 0});
    Box(f, {20, 1, 20});
    return f;
}

} // namespace

TEST(Rigidbody, BoxFallsOntoStaticBoxAndRestsOnTop) {
    Engine e;
    StaticFloor(e);
    GameObject* box = Spawn(e, "Box", {0, 3, 0});
    Box(box, {1, 1, 1});
    Rigidbody* rb = Body(box, 5);
    RunFor(e, 0.5f);
    EXPECT_LT(rb->Velocity().y, -3); // falling, about g * t
    // The box needs about 0.7 s to fall its 2.5 m. The rest of the time lets it settle and go to
    // sleep, which the checks below rely on.
    RunFor(e, 4.5f);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->GetTransform().Position().x, 0, 0.01f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST(Rigidbody, KinematicSwitchAtRunTime) {
    Engine e;
    GameObject* o = Spawn(e, "Car", {0, 5, 0});
    Box(o, {1, 1, 1});
    Rigidbody* rb = Body(o);
    rb->SetKinematic(true);
    RunFor(e, 0.5f);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 5); // gravity does not move it
    // The impulse must be dropped, not kept for later. With mass 1 it would otherwise throw the
    // body up at 100 m/s after the switch back to dynamic, and the fall measured below would fail.
    rb->AddForce({0, 100, 0}, eForceMode::Impulse);
    EXPECT_EQ(rb->Velocity(), Vector3(0));

    rb->SetKinematic(false);
    RunFor(e, 0.5f);
    float fell = 5 - o->GetTransform().Position().y;
    EXPECT_NEAR(fell, 0.5f * 9.81f * 0.25f, 0.15f);

    // The body is falling at about 4.9 m/s here, and becoming kinematic has to stop it dead.
    rb->SetKinematic(true);
    float y = o->GetTransform().Position().y;
    RunFor(e, 0.5f);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, y);
    // The target is reached in full after one step, however far away it is.
    rb->MovePosition({2, 1, 0});
    e.Step(k_Step);
    EXPECT_NEAR(glm::distance(o->GetTransform().Position(), Vector3(2, 1, 0)), 0, 1e-5);
}

TEST(Rigidbody, VelocitySetAndReadAndDrag) {
    Engine e;
    GameObject* o = Spawn(e, "Player", {0, 0, 0});
    Sphere(o, 0.5f);
    Rigidbody* rb = Body(o, 1, false);
    rb->SetVelocity({3, 0, -1});
    EXPECT_EQ(rb->Velocity(), Vector3(3, 0, -1));
    RunFor(e, 1.0f);
    EXPECT_NEAR(o->GetTransform().Position().x, 3, 1e-3);
    EXPECT_NEAR(o->GetTransform().Position().z, -1, 1e-3);
    EXPECT_NEAR(rb->Velocity().x, 3, 1e-4);

    rb->SetDrag(2);
    e.Step(k_Step);
    // Drag divides the velocity by 1 + drag * step, giving 3 / 1.04 = 2.885. Multiplying by 1 -
    // 0.04 would give 2.880, which the tolerance is tight enough to tell apart.
    EXPECT_NEAR(rb->Velocity().x, 3 / (1 + 2 * k_Step), 1e-3);
}

TEST(Rigidbody, FreezeRotationKeepsTheBodyUpright) {
    struct Case {
        eRigidbodyConstraints Constraints;
        bool Turns;
    };
    for (Case c :
         {Case{eRigidbodyConstraints::None, true}, Case{eRigidbodyConstraints::FreezeRotation, false}}) {
        Engine e;
        GameObject* o = Spawn(e, "Player", {0, 1, 0});
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        Rigidbody* rb = Body(o, 70, false);
        rb->SetConstraints(c.Constraints);
        e.Step(k_Step);
        // The push acts 0.8 m above the centre, still within the capsule's half height of 0.9 m,
        // so it applies a torque as well as a sideways impulse.
        rb->AddForceAtPosition({200, 0, 0}, o->GetTransform().Position() + Vector3(0, 0.8f, 0),
                               eForceMode::Impulse);
        RunFor(e, 0.5f);
        float tilt = glm::degrees(glm::angle(o->GetTransform().Rotation()));
        SCOPED_TRACE(c.Turns ? "free" : "frozen");
        if (c.Turns) {
            EXPECT_GT(tilt, 5);
        } else {
            EXPECT_LT(tilt, 1e-3);
            EXPECT_LT(glm::length(rb->AngularVelocity()), 1e-6);
        }
        EXPECT_GT(rb->Velocity().x, 2.5f); // the push moves it either way (200 / 70)
    }
}

TEST(Rigidbody, ExplosionImpulseDirectionAndFallOff) {
    const float R = 4, force = 10, mass = 2;
    struct Case {
        Vector3 Position;
        float Radius, Upwards;
        Vector3 ExpectedDeltaV;
    };
    // Full velocity change at the centre: 10 / 2 = 5 m/s. It falls off linearly as 1 - distance /
    // radius, so a piece 1 m from the centre with radius 4 gets 3.75 m/s.
    const float k = force / mass;
    const Vector3 diag = glm::normalize(Vector3(1, 1, 0));
    // In the row with upwards 2, the direction is taken from a centre lowered to (0, -2, 0), which
    // gives the diagonal. The fall-off still uses the real distance of 2 m, so the strength stays
    // at 5 * 0.5 = 2.5 m/s.
    const Case cases[] = {
        {{0.25f * R, 0, 0}, R, 0, {k * 0.75f, 0, 0}},
        {{0.5f * R, 0, 0}, R, 0, {k * 0.5f, 0, 0}},
        {{0.75f * R, 0, 0}, R, 0, {k * 0.25f, 0, 0}},
        {{1.25f * R, 0, 0}, R, 0, {0, 0, 0}},               // beyond the radius
        {{0, 0, -0.5f * R}, R, 0, {0, 0, -k * 0.5f}},       // any direction
        {{0.5f * R, 0, 0}, R, 0.5f * R, diag * (k * 0.5f)}, // lowered centre lifts it; fall-off unchanged
        {{0, 0, 0}, R, 1, {0, k, 0}},                       // at the centre: straight up
        {{0, 0, 0}, R, 0, {0, 0, 0}},                       // at the centre, no modifier: no direction
        {{10, 0, 0}, 0, 0, {k, 0, 0}},                      // radius 0 reaches everywhere
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* o = Spawn(e, "Piece", c.Position);
        Sphere(o, 0.1f);
        Rigidbody* rb = Body(o, mass, false);
        rb->AddExplosionForce(force, {0, 0, 0}, c.Radius, c.Upwards, eForceMode::Impulse);
        SCOPED_TRACE(testing::Message()
                     << "at " << c.Position.x << "," << c.Position.z << " up " << c.Upwards);
        // No step has run, so the impulse has to show in the velocity immediately.
        EXPECT_NEAR(glm::distance(rb->Velocity(), c.ExpectedDeltaV), 0, 1e-4);
    }
    // Velocity change ignores the mass.
    Engine e;
    GameObject* o = Spawn(e, "Piece", {2, 0, 0});
    Sphere(o, 0.1f);
    Rigidbody* rb = Body(o, 50, false);
    rb->AddExplosionForce(force, {0, 0, 0}, R, 0, eForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().x, force * 0.5f, 1e-4);
}

TEST(Rigidbody, ForceModesOverOneStep) {
    struct Case {
        eForceMode Mode;
        float ExpectedDv;
    };
    const float mass = 4, f = 8;
    // With mass 4, force 8 and a 0.02 s step the modes give 0.04, 0.16, 2 and 8 m/s. All four
    // differ, so mixing up two modes cannot pass.
    for (Case c : {Case{eForceMode::Force, f / mass * k_Step}, Case{eForceMode::Acceleration, f * k_Step},
                   Case{eForceMode::Impulse, f / mass}, Case{eForceMode::VelocityChange, f}}) {
        Engine e;
        GameObject* o = Spawn(e, "B", {0, 0, 0});
        Sphere(o, 0.5f);
        Rigidbody* rb = Body(o, mass, false);
        rb->AddForce({f, 0, 0}, c.Mode);
        e.Step(k_Step);
        EXPECT_NEAR(rb->Velocity().x, c.ExpectedDv, 1e-4) << static_cast<int>(c.Mode);
    }
}

TEST(Rigidbody, TransformMovedByGameCodeTeleportsTheBodyAndScaleResizesColliders) {
    Engine e;
    StaticFloor(e);
    GameObject* o = Spawn(e, "Ball", {0, 0.5f, 0});
    Sphere(o, 0.5f);
    Rigidbody* rb = Body(o);
    RunFor(e, 0.5f);
    // Writing the transform must carry the body along at the next step, not be overwritten by the
    // body's old pose.
    o->GetTransform().SetPosition({3, 0.5f, 0});
    e.Step(k_Step);
    EXPECT_NEAR(rb->Position().x, 3, 1e-4);
    o->GetTransform().SetLocalScale({2, 2, 2}); // radius 1 now: pushed out of the floor
    RunFor(e, 1.0f);
    EXPECT_NEAR(o->GetTransform().Position().y, 1, 0.03f);
}

TEST(PhysicsWorldQueries, RaycastHitsTheFirstSolidColliderAndSkipsTriggers) {
    Engine e;
    GameObject* floor = StaticFloor(e);
    GameObject* zone = Spawn(e, "Zone", {0, 2, 0});
    Box(zone, {2, 1, 2}, true);
    GameObject* ball = Spawn(e, "Ball", {3, 1, 0});
    Sphere(ball, 0.5f);
    Body(ball, 1, false);
    PhysicsWorld& w = e.GetOrAddSystem<PhysicsWorld>();

    RaycastHit hit;
    // The direction has length 2 but the expected distance is 5, so distances are in metres along
    // a normalised ray. The ray crosses the zone first and must ignore it.
    ASSERT_TRUE(w.Raycast({0, 5, 0}, {0, -2, 0}, 100, hit));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), floor);
    EXPECT_EQ(hit.Body, nullptr);
    EXPECT_NEAR(hit.Point.y, 0, 1e-3);
    EXPECT_NEAR(hit.Normal.y, 1, 1e-4);
    EXPECT_NEAR(hit.Distance, 5, 1e-3);

    // The last argument lets triggers count, and the zone's top at y = 2.5 is then the nearest
    // hit.
    ASSERT_TRUE(w.Raycast({0, 5, 0}, {0, -1, 0}, 100, hit, true));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), zone);
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-3);

    // At y = 1 the ray passes below the zone, whose underside is at 1.5, and meets the ball's
    // surface at x = 2.5.
    ASSERT_TRUE(w.Raycast({0, 1, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), ball);
    EXPECT_EQ(hit.Body, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-3);
    EXPECT_FALSE(w.Raycast({0, 1, 0}, {1, 0, 0}, 2, hit)); // too short

    ball->SetActive(false);
    // Deactivation takes the collider out of queries without a step, and the floor lies 1 m below
    // this ray, so nothing is left to hit.
    EXPECT_FALSE(w.Raycast({0, 1, 0}, {1, 0, 0}, 10, hit));
}

TEST(Rigidbody, CompoundBodyReportsTheColliderThatWasTouched) {
    // Keeps the touched collider itself, since both colliders sit on the same object and its name
    // could not tell them apart.
    struct Recorder : Component {
        void OnCollisionEnter(const Collision& i_C) override { Others.push_back(i_C.Other); }
        std::vector<const Collider*> Others;
    };
    Engine e;
    GameObject* floor = StaticFloor(e);
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* dumbbell = Spawn(e, "Dumbbell", {0, 0.26f, 0});
    // The sphere's underside starts 1 cm above the floor and lands within the first 0.1 s. The box
    // starts about 2 m up and comes down only as the body tips over.
    auto* left = Sphere(dumbbell, 0.25f);
    left->SetCenter({-1, 0, 0});
    auto* right = Box(dumbbell, {0.5f, 0.5f, 0.5f});
    right->SetCenter({1, 2, 0}); // higher: touches later
    Body(dumbbell, 1);
    RunFor(e, 0.1f);
    ASSERT_EQ(floorRec->Others.size(), 1u);
    EXPECT_EQ(floorRec->Others[0], left);
    RunFor(e, 2.0f);
    // Bounces may add more entries, so only a minimum is required. The second entry must still be
    // the box, which means the sphere may not enter again before it lands.
    ASSERT_GE(floorRec->Others.size(), 2u);
    EXPECT_EQ(floorRec->Others[1], right);
}

// Bodies and disposal points: the grip, throws, the closing sequence and its reactions.
#include <gtest/gtest.h>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/bodies/RubbishTruck.h"
#include "game/bodies/TruckAnimation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PointJoint.h"
#include "platform/tween/Tweens.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {

// Fixture for the body and disposal tests. Each test starts from a booted world with a floor,
// builds its bodies and disposal points in code with the two helpers, acts on them through Hold,
// Release or ThrowInAndClose, and steps the simulation before checking. A step is 0.02 s, so
// twelve steps make 0.24 s.
class DisposalTest : public GameWorld {
protected:
    void SetUp() override {
        Boot();
        // The slab is 1 thick and centred at y -0.5, so its top lies at y 0 and the heights in the
        // tests read as heights above the floor.
        StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    // A one-capsule body lying at i_At, with its grip tied to it by a joint.
    DeadBody* Body(Vector3 i_At) {
        GameObject* root = engine.CreateObject("Body");
        root->SetActive(false); // hooks once the fields are set, as for a level's objects
        GameObject* character = engine.CreateObject("Character", root);
        GameObject* pelvis = engine.CreateObject("Pelvis", character);
        pelvis->SetTag("DeadBody");
        pelvis->GetTransform().SetPosition(i_At);
        // The capsule lies along x with radius 0.15, which is why the tests place bodies at y
        // 0.15: they start just touching the floor instead of dropping onto it.
        auto* capsule = pelvis->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.15f);
        capsule->SetHeight(1.6f);
        capsule->SetDirection(CapsuleCollider::eDirection::X);
        auto* rb = pelvis->AddComponent<Rigidbody>();
        rb->SetMass(30);
        // The grip hangs under the root, not under Character, so switching CharacterNode off for a
        // throw does not reach it.
        GameObject* grip = engine.CreateObject("HoldingPoint", root);
        grip->GetTransform().SetPosition(i_At + Vector3(0, 0.3f, 0));
        auto* gripRb = grip->AddComponent<Rigidbody>();
        auto* joint = grip->AddComponent<PointJoint>();
        joint->SetConnectedBody(rb);
        // With auto-configuration off, the joint does not derive its anchor on the body from the
        // starting pose, in which grip and pelvis are 0.3 apart.
        joint->SetAutoConfigureConnectedAnchor(false);
        grip->SetActive(false);
        auto* body = pelvis->AddComponent<DeadBody>();
        body->HoldingPoint = grip;
        body->CharacterNode = character;
        body->HoldingPointRB = gripRb;
        root->SetActive(true);
        return body;
    }

    // Handles to the parts of one disposal point. They are plain pointers to objects the engine
    // owns, so none may be used once the Dumpster object is destroyed. Lid and Closed are null for
    // a point built without a lid.
    struct Point {
        Dumpster* D;
        GameObject* Lid;
        GameObject* Closed;
        ParticleSystem* ClosedFx;
        MeshRenderer* Mesh;
        Animator* Anim;
    };
    Point MakeDumpster(int i_Capacity, bool i_Lid = true) {
        GameObject* o = engine.CreateObject("Dumpster");
        o->SetTag("Dumpster");
        o->GetTransform().SetPosition({3, 0, 0});
        Point p{};
        p.D = o->AddComponent<Dumpster>();
        p.D->Capacity = i_Capacity;
        if (i_Lid) {
            p.Lid = engine.CreateObject("Lid", o);
            // The lid starts swung open by 100 degrees; LidClosed, 0.05 higher and unrotated, is
            // the pose it must end in.
            p.Lid->GetTransform().SetLocalPosition({0, 1.2f, -0.6f});
            p.Lid->GetTransform().SetLocalEulerAngles({-100, 0, 0});
            p.Closed = engine.CreateObject("LidClosed", o);
            p.Closed->GetTransform().SetLocalPosition({0, 1.25f, -0.6f});
            p.D->DumbsterLid = p.Lid;
            p.D->DumbsterClosed = p.Closed;
        }
        p.ClosedFx = engine.CreateObject("ClosedFx", o)->AddComponent<ParticleSystem>();
        p.D->ClosedFx = p.ClosedFx;
        p.Mesh = engine.CreateObject("Bin", o)->AddComponent<MeshRenderer>();
        // Green differs from TargetColor, so a finished tint can be told from one that never ran.
        p.Mesh->GetMaterial().Color = Color::Green();
        p.D->MeshMaterialToColor = p.Mesh;
        p.D->TargetColor = Color(0.2f, 0.2f, 0.2f, 1);
        p.Anim = o->AddComponent<Animator>();
        p.D->OnCloseAnimator = p.Anim;
        return p;
    }
};

} // namespace

TEST_F(DisposalTest, ABodyCountsItselfInAndItsGripIsKinematic) {
    DeadBody* a = Body({0, 0.15f, 0});
    Body({1, 0.15f, 0});
    EXPECT_EQ(game->DeadBodies, 2);
    EXPECT_TRUE(a->HoldingPointRB->IsKinematic());
    EXPECT_FALSE(a->HoldingPoint->ActiveSelf());
}

// The hand moves the kinematic grip and the joint pulls the body after it. Releasing with false is
// a drop: the body stays visible, is not counted as disposed and can be held again.
TEST_F(DisposalTest, AHeldBodyFollowsTheHandAndADroppedOneCanBeHeldAgain) {
    DeadBody* body = Body({0, 0.15f, 0});
    StepSeconds(0.5f);
    GameObject* hand = engine.CreateObject("Hand");
    hand->GetTransform().SetPosition({0, 0.7f, 0});
    body->Hold(hand);
    EXPECT_TRUE(body->IsHeld);
    EXPECT_TRUE(body->HoldingPoint->ActiveSelf());
    for (int i = 0; i < 100; ++i) {
        // 0.03 per 0.02 s step is 1.5 units a second; the hundredth step puts the hand at x 3.
        hand->GetTransform().SetPosition({0.03f * float(i + 1), 0.7f, 0});
        Step();
    }
    // The grip must match the hand closely, while the body swings on its joint and gets 0.4 of
    // slack.
    EXPECT_NEAR(body->HoldingPointRB->Position().x, 3, 1e-3f);
    EXPECT_NEAR(body->GetTransform().Position().x, 3, 0.4f); // dragged along
    body->Release(false);
    EXPECT_FALSE(body->IsHeld);
    EXPECT_FALSE(body->HoldingPoint->ActiveSelf());
    EXPECT_TRUE(body->CharacterNode->ActiveSelf());
    EXPECT_FALSE(body->IsThrownAway);
    EXPECT_EQ(game->DeadBodiesDisposed, 0);
    StepSeconds(1);
    EXPECT_LT(body->GetTransform().Position().y, 0.3f); // fell where it was dropped
    body->Hold(hand);
    EXPECT_TRUE(body->IsHeld);
}

TEST_F(DisposalTest, AThrownBodyIsHiddenCountedAndTheEventSeesTheCount) {
    DeadBody* body = Body({0, 0.15f, 0});
    bool allAtEvent = false;
    // With a single body, one throw is all of them. The flag is copied while the event runs, so
    // the test fails if the count is updated only after the event is raised.
    const EventToken t = GameManager::OnBodyThrown.AddLambda([&] { allAtEvent = game->ThrewAllBodies; });
    body->Release(true);
    // The event is static and outlives this test, while the lambda refers to a local variable, so
    // it has to be removed before the test returns.
    GameManager::OnBodyThrown.Remove(t);
    EXPECT_TRUE(body->IsThrownAway);
    EXPECT_FALSE(body->CharacterNode->ActiveSelf());
    EXPECT_EQ(game->DeadBodiesDisposed, 1);
    EXPECT_TRUE(allAtEvent);
}

// Each throw takes one off Capacity, and the point closes once the result is 0 or less. Capacity 3
// goes 2, 1, 0 and closes on the third throw; 0 and -2 go to -1 and -3 and close on the first.
TEST_F(DisposalTest, CapacityDecidesWhichThrowClosesThePoint) {
    struct Case {
        int Capacity;
        int ClosingThrow;
    } cases[] = {{1, 1}, {3, 3}, {0, 1}, {-2, 1}};
    for (const Case& c : cases) {
        Point p = MakeDumpster(c.Capacity, false);
        for (int throwNo = 1; throwNo <= c.ClosingThrow; ++throwNo) {
            EXPECT_FALSE(p.D->IsClosed) << c.Capacity << " before throw " << throwNo;
            p.D->ThrowInAndClose();
            EXPECT_TRUE(p.Anim->ConsumeTrigger("Action")) << "every throw fires Action";
        }
        EXPECT_TRUE(p.D->IsClosed) << c.Capacity;
        EXPECT_EQ(p.D->Capacity, c.Capacity - c.ClosingThrow);
        // A throw into a closed point still runs the closing sequence.
        p.ClosedFx->Stop(true, true);
        // The effect was stopped just above, so finding it playing shows that this extra throw
        // started it again. Capacity keeps falling too: 0 becomes -1.
        p.D->ThrowInAndClose();
        EXPECT_TRUE(p.ClosedFx->IsPlaying());
        EXPECT_LT(p.D->Capacity, 0);
        // Every case builds its point at the same place, so the old one is removed and a step
        // passes before the next is made.
        engine.Destroy(&p.D->GetGameObject());
        Step();
    }
}

TEST_F(DisposalTest, TheClosingReactionStartsAtTheThrowWithoutTheLidTweenAndOneSecondLaterWithIt) {
    struct Case {
        const char* What;
        bool Lid, Tween;
        float Wait; // seconds from the throw to ClosedFx and the tint
    } cases[] = {{"no lid", false, true, 0}, {"tween off", true, false, 0}, {"lid tween", true, true, 1.0f}};
    for (const Case& c : cases) {
        Point p = MakeDumpster(1, c.Lid);
        p.D->CloseTween = c.Tween;
        p.D->ThrowInAndClose();
        if (c.Wait > 0) {
            EXPECT_FALSE(p.ClosedFx->IsPlaying()) << c.What;
            // 0.96 s is just short of the lid's one second; the three steps below bring it to 1.02
            // s, just past it.
            StepSeconds(c.Wait - 0.04f);
            EXPECT_FALSE(p.ClosedFx->IsPlaying()) << c.What;
            Step(3);
            // The lid sits on its closed pose.
            EXPECT_NEAR(glm::distance(p.Lid->GetTransform().Position(), p.Closed->GetTransform().Position()),
                        0, 1e-3f);
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1.
            EXPECT_NEAR(
                std::abs(glm::dot(p.Lid->GetTransform().Rotation(), p.Closed->GetTransform().Rotation())), 1,
                1e-4f);
        }
        EXPECT_TRUE(p.ClosedFx->IsPlaying()) << c.What;
        // The tint takes CloseTime from the start of the reaction; two more steps let it end on
        // the exact target colour.
        StepSeconds(p.D->CloseTime + 0.04f);
        EXPECT_EQ(p.Mesh->GetMaterial().Color, p.D->TargetColor) << c.What;
        engine.Destroy(&p.D->GetGameObject());
        Step();
    }
}

TEST_F(DisposalTest, ADumpsterShakesBrieflyAroundWhereItStands) {
    Point p = MakeDumpster(1, false);
    const Vector3 home = p.D->GetTransform().Position();
    p.D->ThrowInAndClose();
    float moved = 0;
    for (int i = 0; i < 9; ++i) {
        Step();
        moved = std::max(moved, glm::distance(p.D->GetTransform().Position(), home));
    }
    EXPECT_GT(moved, 0);
    // The shake may move each axis by about 0.01, so the farthest point is the corner of a cube:
    // 0.0101 times the root of 3, about 0.0175.
    EXPECT_LE(moved, 0.0101f * std::sqrt(3.f));
    Step(3); // 0.24 s
    // Compared exactly: the shake must put the start position back, or repeated throws would make
    // the dumpster drift.
    EXPECT_EQ(p.D->GetTransform().Position(), home);
}

// A throw shows the first child of Trash and moves it to the end. A B C becomes B C A, then C A B,
// then A B C again with all three shown; the fourth throw takes A once more, leaving B C A.
// Capacity 5 keeps the point open throughout.
TEST_F(DisposalTest, EachThrowRevealsTheNextTrashPropAndFewPropsCycle) {
    Point p = MakeDumpster(5, false);
    GameObject* trash = engine.CreateObject("Trash", &p.D->GetGameObject());
    for (const char* name : {"A", "B", "C"}) engine.CreateObject(name, trash)->SetActive(false);
    p.D->Trash = trash;
    auto visible = [&] {
        int n = 0;
        for (std::size_t i = 0; i < trash->ChildCount(); ++i) n += trash->Child(i)->ActiveSelf();
        return n;
    };
    for (int throwNo = 1; throwNo <= 3; ++throwNo) {
        p.D->ThrowInAndClose();
        EXPECT_EQ(visible(), throwNo);
    }
    EXPECT_EQ(trash->Child(2)->Name(), "C"); // each shown prop went last: the order is back
    p.D->ThrowInAndClose();
    EXPECT_EQ(visible(), 3);
    EXPECT_EQ(trash->Child(2)->Name(), "A");
}

TEST_F(DisposalTest, AFullCarTurnsDynamicAndPushable) {
    GameObject* car = engine.CreateObject("Car");
    car->GetTransform().SetPosition({0, 0.7f, 5});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 3.6f});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    auto* pushable = car->AddComponent<PushableCar>();
    pushable->CarRB = rb;
    Point p = MakeDumpster(1, false);
    p.D->DisposalType = eDisposalOptions::PushableCar;
    p.D->PushableCar = pushable;
    StepSeconds(0.5f);
    // The car's centre is half its 1.4 height above the floor. An exact 0.7 after half a second
    // shows that it is still kinematic and physics has not moved it.
    EXPECT_EQ(rb->Position().y, 0.7f);
    p.D->ThrowInAndClose();
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_TRUE(car->CompareTag("Pushable"));
    rb->SetVelocity({3, 0, 0});
    StepSeconds(0.3f);
    // At 3 units a second the car would cover 0.9 in 0.3 s without losses; 0.2 leaves room for
    // friction but not for a car that is stuck.
    EXPECT_GT(rb->Position().x, 0.2f);
}

TEST_F(DisposalTest, TheTruckLeavesHalfASecondAfterGettingInOnceItsPointIsFull) {
    GameObject* truckObject = engine.CreateObject("Truck");
    auto* truck = truckObject->AddComponent<RubbishTruck>();
    GameObject* mesh = engine.CreateObject("TruckMesh", truckObject);
    mesh->GetTransform().SetPosition({0, 0, 10});
    mesh->GetTransform().SetEulerAngles({0, 90, 0}); // facing +x
    truck->TruckMesh = mesh;
    truck->SmokeFx = engine.CreateObject("Smoke", truckObject)->AddComponent<ParticleSystem>();
    auto* anim = truckObject->AddComponent<Animator>();
    anim->SetState(TruckAnimation::k_Parked);
    Point p = MakeDumpster(2, false);
    p.D->DisposalType = eDisposalOptions::RubbishTruck;
    p.D->RubbishTruck = truck;
    // This replaces the animator MakeDumpster made, so the throw's Action trigger goes to the
    // truck's own states.
    p.D->OnCloseAnimator = anim;
    auto* states = truckObject->AddComponent<TruckAnimation>();
    states->Animator = anim;
    states->Truck = truck;
    states->Point = p.D;

    p.D->ThrowInAndClose(); // room left: it stays
    StepSeconds(1);
    // Action fires on this throw as well, so the trigger alone must not send the truck off while
    // the point has room.
    EXPECT_TRUE(anim->IsInState(TruckAnimation::k_Parked));
    EXPECT_NEAR(mesh->GetTransform().Position().x, 0, 1e-3f);

    p.D->ThrowInAndClose(); // full: "Action" reaches the GetIn state
    Step();
    EXPECT_TRUE(anim->IsInState(TruckAnimation::k_GetIn));
    EXPECT_TRUE(truck->SmokeFx->IsPlaying());
    // With the step above this is 0.48 s after the closing throw, just before the half second is
    // over.
    StepSeconds(0.46f);
    EXPECT_NEAR(mesh->GetTransform().Position().x, 0, 1e-4f); // not yet
    // Now 1.52 s after the throw, about one second into a drive of two seconds and 10 units.
    // Steady speed would give about 5.
    StepSeconds(0.04f + 1.0f);
    const float halfway = mesh->GetTransform().Position().x;
    EXPECT_GT(halfway, 5.5f); // eases out: more than half the way in half the time
    StepSeconds(1.04f);
    EXPECT_NEAR(mesh->GetTransform().Position().x, 10, 1e-3f);
    // z is unchanged because the truck drives along its heading, +x.
    EXPECT_NEAR(mesh->GetTransform().Position().z, 10, 1e-3f);
}

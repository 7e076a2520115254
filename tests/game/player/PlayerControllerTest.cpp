// The cleaner: movement from the touch input, actions by trigger tag and button, the action
// button's label, the guide arrows and the exit.
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/exit/ExitPoint.h"
#include "game/hose/WaterHydrant.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Text.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {

// Builds a small level around one cleaner and checks what the controller makes of touch input,
// triggers and button presses. SetUp fills the configuration, boots the world and wires the player
// while it is inactive, then activates it last. Bodies, disposal points, the hydrant and the exit
// stand far from the character; Enter and Leave call its trigger hooks directly, so a thing counts
// as in reach from Enter until Leave, wherever it is. Effects of a trigger or press are checked
// straight after the call, while velocity, animator flags, arrows and the exit's visibility need a
// Step first.
class PlayerControllerTest : public GameWorld {
protected:
    void SetUp() override {
        config->GamePlay.MouvementSpeed = 250;             // 5 m/s at a 0.02 s step
        config->GamePlay.MouvementSpeedWhileHolding = 150; // 3 m/s
        config->GamePlay.RotationSpeed = 10;               // 0.2 of the way per step
        Boot();
        // One unit thick and centred at -0.5, so its top face lies at y = 0.
        StaticBox("Floor", {0, -0.5f, 0}, {60, 1, 60});
        GameObject* button = engine.CreateObject("ActionButton");
        button->SetActive(false);
        hud->ActionButton = button;
        hud->ActionButtonText = engine.CreateObject("Label", button)->AddComponent<Text>();

        GameObject* p = engine.CreateObject("Player");
        // Kept inactive until the end of SetUp, so the controller does not wake before its body,
        // hands, arrows and exit are assigned.
        p->SetActive(false);
        p->GetTransform().SetPosition({0, 0.02f, 0});
        rb = p->AddComponent<Rigidbody>();
        rb->SetMass(70);
        rb->SetUseGravity(false);
        // Contacts cannot tip or spin the body, so its facing changes only through the controller.
        rb->SetConstraints(eRigidbodyConstraints::FreezeRotation);
        auto* capsule = p->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        // The capsule's lower end is 0.92 - 0.9 = 0.02 above the player's origin, itself at 0.02.
        // It therefore hovers 0.04 over the floor and, with gravity off, stays clear of it.
        capsule->SetCenter({0, 0.92f, 0});
        player = p->AddComponent<PlayerController>();
        player->PlayerRB = rb;
        model = engine.CreateObject("Model", p);
        player->PlayerAnimator = model->AddComponent<Animator>();
        broom = engine.CreateObject("Broom", model);
        player->BroomStick = broom;
        player->PlayerRightHand = engine.CreateObject("RightHand", model);
        player->PlayerRightHand->GetTransform().SetLocalPosition({0.15f, 0.6f, 0.8f});
        player->PlayerLeftHand = engine.CreateObject("LeftHand", model);
        holder = engine.CreateObject("Arrows", p);
        player->ThrowPointArrowsHolder = holder;
        exitArrow = engine.CreateObject("ExitArrow", p);
        player->ExitIndicator = exitArrow;

        GameObject* e = engine.CreateObject("ExitPoint");
        e->SetTag("Exit");
        // Far enough that no test walks into the zone by accident; leaving is triggered through
        // Enter(exit).
        e->GetTransform().SetPosition({0, 0, 20});
        exit = e->AddComponent<ExitPoint>();
        exit->ExitOption = eExitOptions::Portal;
        auto* zone = e->AddComponent<SphereCollider>();
        zone->SetRadius(1);
        zone->SetIsTrigger(true);
        player->ExitPoint = exit;
        p->SetActive(true);
    }

    // A disposal point far away (reached by calling the trigger hook), with its arrow.
    Dumpster* Point(int i_Capacity, Vector3 i_At = {10, 0, 0}) {
        GameObject* o = Trigger("Point" + std::to_string(holder->ChildCount()), "Dumpster", i_At, 1);
        auto* d = o->AddComponent<Dumpster>();
        d->Capacity = i_Capacity;
        engine.CreateObject("Arrow", holder);
        // Arrow and point are paired by index: child i of the holder belongs to ThrowPoints[i].
        // Both are therefore appended together, and adding one without the other would shift the
        // pairs.
        player->ThrowPoints.emplace_back(d);
        return d;
    }
    // A body far away; its trigger is entered by calling the hook.
    DeadBody* Body(Vector3 i_At = {-10, 0.2f, 0}) {
        GameObject* root = engine.CreateObject("Body");
        // The root stays inactive while the parts are assembled, so the DeadBody wakes with its
        // grip and node already assigned.
        root->SetActive(false);
        GameObject* o = Trigger("Pelvis", "DeadBody", i_At, 1);
        o->SetParent(root);
        o->AddComponent<Rigidbody>()->SetMass(20);
        auto* body = o->AddComponent<DeadBody>();
        GameObject* grip = engine.CreateObject("Grip", root);
        // The grip has its own inactive flag, which activating the root does not change.
        grip->SetActive(false);
        body->HoldingPoint = grip;
        body->HoldingPointRB = grip->AddComponent<Rigidbody>();
        body->CharacterNode = o;
        root->SetActive(true);
        return body;
    }
    WaterHydrant* Hydrant() {
        GameObject* o = Trigger("Hydrant", "WaterSource", {0, 0, -10}, 1);
        auto* h = o->AddComponent<WaterHydrant>();
        auto hose = std::make_unique<Template>();
        std::unique_ptr<GameObject> root = engine.CreateDetachedObject("Hose");
        engine.CreateObject("End", root.get());
        hose->SetRoot(std::move(root));
        // The database takes ownership of the template, and hose is null after the move, so the
        // pointer has to come from the reference that Add returns. The cast restores the concrete
        // type.
        h->RopeTemplate = static_cast<Template*>(&AssetDatabase::Of(engine).Add(std::move(hose)));
        return h;
    }
    // Dereferences the lookup unchecked, so the component must sit on the object that carries the
    // trigger. For a body that is the pelvis, not the root.
    static Collider& Zone(Component* i_C) { return *i_C->GetGameObject().GetComponent<Collider>(); }
    void Enter(Component* i_C) { player->OnTriggerEnter(Zone(i_C)); }
    void Leave(Component* i_C) { player->OnTriggerExit(Zone(i_C)); }
    // The steering as the touch input leaves it (the drag scheme keeps it between frames).
    void Hold(Vector3 i_Screen) {
        config->Input.InputMethod = eInputMethod::Drag;
        inputs->IsPointerDown = true;
        // Screen x stands for world x and screen y for world z. A zero vector means a touch held
        // without steering: the character runs on along its present facing.
        inputs->DragDirection = i_Screen;
    }
    std::string Button() {
        // A hidden button gives a marker instead of its text, so a stale label left on it cannot
        // pass for an offered action.
        return hud->ActionButton->ActiveSelf() ? hud->ActionButtonText->GetText() : "<hidden>";
    }
    std::vector<bool> Arrows() {
        std::vector<bool> out;
        // Reads each arrow's own flag, which says nothing about whether the holder above it is
        // showing; tests check the holder separately.
        for (std::size_t i = 0; i < holder->ChildCount(); ++i) out.push_back(holder->Child(i)->ActiveSelf());
        return out;
    }

    Rigidbody* rb = nullptr;
    PlayerController* player = nullptr;
    GameObject* model = nullptr;
    GameObject* broom = nullptr;
    GameObject* holder = nullptr;
    GameObject* exitArrow = nullptr;
    ExitPoint* exit = nullptr;
};

} // namespace

TEST_F(PlayerControllerTest, AHeldTouchRunsAtFullSpeedAlongTheFacingAndTheStickOnlyTurns) {
    Hold({0, 0, 0}); // held still
    Step();
    EXPECT_TRUE(player->IsRunning());
    EXPECT_NEAR(glm::distance(rb->Velocity(), Vector3(0, 0, 5)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(player->DummyForce(), Vector3(0, 0, 5)), 0, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(player->GetTransform().Rotation(), Quaternion(1, 0, 0, 0))), 1, 1e-6f);
    StepSeconds(1);
    // With the single step before it this makes 1.02 s at 5 m/s, about 5.1 m, which the tolerance
    // allows for.
    EXPECT_NEAR(player->GetTransform().Position().z, 5, 0.15f);
    EXPECT_NEAR(player->GetTransform().Position().x, 0, 1e-3f);

    Hold({1, 0, 0}); // screen right: world +x
    Step();
    // Moves along the old facing this step, then turns 0.2 of the way.
    const Quaternion expected =
        glm::normalize(glm::mix(Quaternion(1, 0, 0, 0), LookRotation({1, 0, 0}), 0.2f));
    EXPECT_NEAR(std::abs(glm::dot(player->GetTransform().Rotation(), expected)), 1, 1e-4f);
    // Each step leaves 0.8 of the remaining turn, and 0.8 to the power 50 is about 0.00001, so
    // after one second the facing has settled.
    StepSeconds(1);
    EXPECT_NEAR(glm::distance(player->GetTransform().Forward(), Vector3(1, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(rb->Velocity(), Vector3(5, 0, 0)), 0, 1e-2f);
}

TEST_F(PlayerControllerTest, ReleasingTheTouchDampsEveryStepAndTheAnimatorFollows) {
    Hold({0, 1, 0});
    Step(3);
    Animator& a = *player->PlayerAnimator;
    EXPECT_TRUE(a.GetBool("Running"));
    // The animator gets the squared speed times 2.5: 5 m/s gives 62.5.
    EXPECT_NEAR(a.GetFloat("Speed"), 25 * 2.5f, 1e-2f);
    inputs->IsPointerDown = false;
    // Set by hand so that the vertical part has something to damp: 5 becomes 0.01 and 2 becomes
    // 0.004 within one step.
    rb->SetVelocity({0, 2, 5});
    Step();
    EXPECT_NEAR(rb->Velocity().z, 5 * 0.002f, 1e-5f); // fixed step x 0.1, vertical too
    EXPECT_NEAR(rb->Velocity().y, 2 * 0.002f, 1e-5f);
    EXPECT_FALSE(player->IsRunning());
    EXPECT_FALSE(a.GetBool("Running"));
    EXPECT_FALSE(a.GetBool("Holding"));
    EXPECT_FALSE(a.GetBool("HoldingHoe"));
    EXPECT_FALSE(a.GetBool("Pushing"));
}

TEST_F(PlayerControllerTest, DraggingABodyFacesAwayFromTheStickAndWalksBackwardsWithTheSwitch) {
    DeadBody* body = Body();
    Enter(body); // auto pick
    ASSERT_TRUE(player->IsHoldingBody());
    EXPECT_TRUE(body->IsHeld);
    EXPECT_FALSE(broom->ActiveSelf());
    struct Case {
        bool Reverse;
        float Vz; // along world z, the character facing +z
    } cases[] = {{false, 3}, {true, -3}};
    for (const Case& c : cases) {
        config->Input.ReverseInputWhenHoldingBody = c.Reverse;
        // Each case starts from the same facing, so the sign of Vz depends on the switch alone.
        player->GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
        Hold({0, 0, 0});
        Step();
        EXPECT_NEAR(rb->Velocity().z, c.Vz, 1e-4f) << c.Reverse;
        EXPECT_TRUE(player->PlayerAnimator->GetBool("Holding"));
    }
    // Relies on the last case having left ReverseInputWhenHoldingBody on. Reordering the cases
    // would change which way the character moves here.
    Hold({0, 1, 0}); // stick up (+z): the character turns to face -z
    StepSeconds(1);
    EXPECT_NEAR(glm::distance(player->GetTransform().Forward(), Vector3(0, 0, -1)), 0, 1e-3f);
    EXPECT_NEAR(rb->Velocity().z, 3, 1e-2f); // backwards, in the stick's direction
}

TEST_F(PlayerControllerTest, TheExitZoneDropsAHeldBodyPutsTheHoseAwayAndLeaves) {
    // Holding a body: dropped where the character stands; no leaving in that step.
    DeadBody* body = Body();
    Enter(body);
    Enter(exit);
    EXPECT_FALSE(player->IsHoldingBody());
    EXPECT_FALSE(body->IsHeld);
    EXPECT_FALSE(body->IsThrownAway);
    EXPECT_FALSE(player->HasLeft());
    EXPECT_EQ(Button(), "Hold"); // the body's trigger still surrounds the character
    // Both reaches are ended by hand, so the hose half of the test starts with nothing near.
    Leave(exit);
    Leave(body);

    // Holding the hose: put away, and gone through the exit in the same step.
    WaterHydrant* hydrant = Hydrant();
    // Without this flag touching the hydrant would not hand over the hose.
    game->ThrewAllBodies = true;
    Enter(hydrant);
    ASSERT_TRUE(player->IsHoldingWaterHoe());
    // The hydrant is out of reach before the exit is entered, so the hose is put away from a
    // distance.
    Leave(hydrant);
    Enter(exit);
    EXPECT_FALSE(player->IsHoldingWaterHoe());
    EXPECT_FALSE(hydrant->RopeInstance);
    EXPECT_TRUE(player->HasLeft());
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_EQ(Button(), "<hidden>");
    EXPECT_TRUE(broom->ActiveSelf());
    // Left: no steering, no arrows, no more actions.
    Hold({1, 0, 0});
    // Some velocity is given along with a held touch, so a controller still steering would have
    // both input and motion to report as running.
    rb->SetVelocity({0, 0, 1});
    Step();
    EXPECT_FALSE(player->IsRunning());
    EXPECT_FALSE(exitArrow->ActiveSelf());
    player->DoAction();
    EXPECT_EQ(Button(), "<hidden>");
}

TEST_F(PlayerControllerTest, WithFreeHandsTheExitIsTakenAtOnce) {
    hud->LevelCompletedCanvas = engine.CreateObject("Completed");
    hud->LevelCompletedCanvas->SetActive(false);
    // No Step follows: leaving and completing the level both happen inside the trigger call.
    Enter(exit);
    EXPECT_TRUE(player->HasLeft());
    EXPECT_TRUE(hud->LevelCompletedCanvas->ActiveSelf()); // the portal completes the level
}

TEST_F(PlayerControllerTest, APressBesideAThrownAwayBodyFallsThroughToTheHydrantAndTheExit) {
    // With both switches off, Enter only marks things as in reach and the press has to do the
    // picking.
    config->Input.AutoPickBodies = false;
    config->Input.AutoPickupHose = false;
    DeadBody* body = Body();
    Enter(body);
    // Set after Enter, so the body is still in reach when the press comes and has to be passed
    // over for the hydrant.
    body->IsThrownAway = true;
    WaterHydrant* hydrant = Hydrant();
    Enter(hydrant);
    player->DoAction();
    EXPECT_FALSE(player->IsHoldingBody());
    EXPECT_TRUE(player->IsHoldingWaterHoe());
    player->DoAction(); // puts the hose back; then the exit, were it near
    EXPECT_FALSE(player->IsHoldingWaterHoe());
    Leave(hydrant);
    Enter(exit);
    EXPECT_TRUE(player->HasLeft());
}

TEST_F(PlayerControllerTest, AClosedPointIsRememberedButNeitherMarkedNorThrownInto) {
    Dumpster* closed = Point(0);
    // The body is in hand when this point is entered, the situation in which an open point would
    // take it at once.
    closed->IsClosed = true;
    DeadBody* body = Body();
    Enter(body);
    Enter(closed);
    EXPECT_EQ(player->LastDumpster(), closed);
    EXPECT_FALSE(player->IsNearDumbster());
    EXPECT_TRUE(player->IsHoldingBody());
    EXPECT_EQ(game->DeadBodiesDisposed, 0);
}

TEST_F(PlayerControllerTest, AThrowCountsTheBodyAndClearsNearBodyEvenInsideAnotherBodysReach) {
    Dumpster* point = Point(2);
    DeadBody* first = Body();
    DeadBody* second = Body({-10, 0.2f, 1});
    Enter(first);  // picked up
    // The hands are already full, so this body is only noted and not picked up.
    Enter(second); // its reach surrounds the character too
    Enter(point);  // thrown in at once
    EXPECT_FALSE(player->IsHoldingBody());
    EXPECT_TRUE(first->IsThrownAway);
    EXPECT_EQ(game->DeadBodiesDisposed, 1);
    EXPECT_EQ(point->Capacity, 1);
    // No Leave was called for either body, so it is the throw itself that clears the flag.
    EXPECT_FALSE(player->IsNearBody());
    EXPECT_FALSE(second->IsHeld);
}

TEST_F(PlayerControllerTest, TheHoseIsTakenOnContactOnlyOnceEveryBodyIsGone) {
    WaterHydrant* hydrant = Hydrant();
    Enter(hydrant);
    EXPECT_FALSE(player->IsHoldingWaterHoe());
    // The hose is taken at the moment of contact, so the hydrant is left and entered again once
    // the flag has changed.
    Leave(hydrant);
    game->ThrewAllBodies = true;
    Enter(hydrant);
    EXPECT_TRUE(player->IsHoldingWaterHoe());
    // The hose is in hand as soon as Enter returns, but the animator learns of it only in a step.
    Step();
    EXPECT_TRUE(player->PlayerAnimator->GetBool("HoldingHoe"));
}

// States the character is brought into through the trigger hooks and, for the hose, a press.
enum class eSituation { Nothing, BodyInReach, Carrying, CarryingAtPoint, AtHydrant, HoseAtHydrant, HoseAway };

struct LabelCase {
    const char* What;
    // Rows fill these by position, so this order fixes the meaning of the four booleans in the
    // table: throw, release button, hose, pick.
    bool AutoThrow, Release, AutoHose, AutoPick;
    eSituation Situation;
    const char* Label;
};

// Each row runs as a test of its own with a fresh SetUp, so no reach or held item carries over.
class ActionLabel : public PlayerControllerTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ActionLabel, TheButtonOffersTheOneFittingLabel) {
    const LabelCase& c = GetParam();
    // The switches must be set before the situation is built, because Enter acts on them
    // immediately.
    config->Input.AutoThrowBodies = c.AutoThrow;
    config->Input.DisplayReleaseButton = c.Release;
    config->Input.AutoPickupHose = c.AutoHose;
    config->Input.AutoPickBodies = c.AutoPick;
    switch (c.Situation) {
        case eSituation::Nothing: break;
        case eSituation::BodyInReach:
        // One call serves both situations: with AutoPick off the body is only in reach, with it on
        // the body ends up in the hands.
        case eSituation::Carrying: Enter(Body()); break;
        case eSituation::CarryingAtPoint:
            // The body has to be in hand before the point is entered. The row switches AutoThrow
            // off, otherwise the point would take the body and leave nothing to throw.
            Enter(Body());
            Enter(Point(1));
            break;
        case eSituation::AtHydrant: Enter(Hydrant()); break;
        case eSituation::HoseAtHydrant:
        case eSituation::HoseAway: {
            WaterHydrant* h = Hydrant();
            Enter(h);
            // A press takes the hose, since not all bodies are gone and contact alone would not
            // hand it over.
            player->DoAction();
            ASSERT_TRUE(player->IsHoldingWaterHoe());
            if (c.Situation == eSituation::HoseAway) Leave(h);
            break;
        }
    }
    // Refreshes the label directly, so no physics step can disturb the reaches set up above.
    player->UpdateActionButtonText();
    EXPECT_EQ(Button(), std::string(c.Label)) << c.What;
}

// Some rows differ from a neighbour by one switch: carrying offers Release only while the release
// button is enabled, and the hydrant offers Use only while the automatic hose is off.
INSTANTIATE_TEST_SUITE_P(
    Situations, ActionLabel,
    ::testing::Values(
        LabelCase{"nothing near", true, true, true, true, eSituation::Nothing, "<hidden>"},
        LabelCase{"a body in reach", true, true, true, false, eSituation::BodyInReach, "Hold"},
        LabelCase{"carrying", true, true, true, true, eSituation::Carrying, "Release"},
        LabelCase{"carrying, no release button", true, false, true, true, eSituation::Carrying, "<hidden>"},
        LabelCase{"carrying at a point", false, true, true, true, eSituation::CarryingAtPoint, "Throw"},
        LabelCase{"at the hydrant", true, true, false, true, eSituation::AtHydrant, "Use"},
        LabelCase{"at the hydrant, auto hose", true, true, true, true, eSituation::AtHydrant, "<hidden>"},
        LabelCase{"hose in hand at the hydrant", true, true, false, true, eSituation::HoseAtHydrant, "Use"},
        LabelCase{"hose in hand away", true, true, false, true, eSituation::HoseAway, "Release"}));

TEST_F(PlayerControllerTest, ArrowsPointAtOpenPointsWhileCarryingAndAFullPointLosesItsArrow) {
    Dumpster* three = Point(3, {10, 0, 0});
    Point(1, {0, 0, -10});
    Step();
    EXPECT_FALSE(holder->ActiveSelf()); // hands free
    DeadBody* body = Body();
    Enter(body);
    Step();
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(Arrows(), (std::vector<bool>{true, true}));
    EXPECT_NEAR(glm::distance(holder->Child(0)->GetTransform().Forward(), Vector3(1, 0, 0)), 0, 1e-2f);
    EXPECT_NEAR(glm::distance(holder->Child(1)->GetTransform().Forward(), Vector3(0, 0, -1)), 0, 1e-2f);

    // Each round throws the held body in on contact, then takes it up again for the next. Capacity
    // falls from 3 to 0, and the last press leaves the body in hand, which the arrow checks below
    // need.
    for (int throwNo = 1; throwNo <= 3; ++throwNo) {
        Enter(three);
        Leave(three);
        Enter(body);
        // A press passes over a body marked as thrown away, so the mark is cleared first.
        body->IsThrownAway = false; // the same body again, for the point's sake
        player->DoAction();
    }
    EXPECT_TRUE(three->IsClosed);
    Step();
    EXPECT_EQ(Arrows(), (std::vector<bool>{false, true}));
    // Only Capacity changes here, not IsClosed, so a point with no room loses its arrow even when
    // it is not marked closed.
    player->ThrowPoints[1]->Capacity = 0; // all full: the holder shows, with no arrow
    Step();
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(Arrows(), (std::vector<bool>{false, false}));
}

TEST_F(PlayerControllerTest, TheExitAndItsArrowAppearInTheStepAfterTheLevelIsCleanAndGoAgain) {
    // The exit object is active when SetUp ends; this first step is what hides it.
    Step();
    EXPECT_FALSE(exit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(exitArrow->ActiveSelf());
    game->IsCleaningComplete = true;
    Step();
    EXPECT_TRUE(exit->GetGameObject().ActiveSelf());
    EXPECT_TRUE(exitArrow->ActiveSelf());
    EXPECT_NEAR(glm::distance(exitArrow->GetTransform().Forward(), Vector3(0, 0, 1)), 0, 1e-2f);
    // Visibility follows the flag in both directions and does not latch once the level has been
    // clean.
    game->IsCleaningComplete = false;
    Step();
    EXPECT_FALSE(exit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(exitArrow->ActiveSelf());
}

TEST_F(PlayerControllerTest, TouchingSomethingPushableSetsPushing) {
    GameObject* car = engine.CreateObject("Car");
    car->SetTag("Pushable");
    // Real contact this time, not the hooks. The near face is at z = 1 and the capsule reaches
    // 0.35, so a gap of 0.65 m closes in about 0.13 s at 5 m/s, well within the half second.
    car->GetTransform().SetPosition({0, 0.7f, 2});
    car->AddComponent<BoxCollider>()->SetSize({2, 1.4f, 2});
    car->AddComponent<Rigidbody>()->SetMass(100);
    Hold({0, 0, 0});
    StepSeconds(0.5f);
    EXPECT_TRUE(player->IsCollidingWithPushable());
    EXPECT_TRUE(player->PlayerAnimator->GetBool("Pushing"));
    EXPECT_GT(car->GetTransform().Position().z, 2.3f); // pushed away
    // Steering back towards -z turns the character round and takes it off the car, which ends the
    // contact.
    Hold({0, -1, 0});
    StepSeconds(1);
    EXPECT_FALSE(player->IsCollidingWithPushable());
}

// The grid a walker plans on, built from a scene's colliders: solid fixed shapes block (widened by
// the walker's radius), triggers, dynamic bodies, the floor and a beam overhead do not, and a
// turned box blocks its own outline, not the square around it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavObstacles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace th;

namespace {
// Builds a small scene of colliders, collects the fixed ones as obstacles, turns them into a grid
// and probes single points of it. Put places a named object and Box gives it a box collider. Two
// filters act in turn: collecting drops triggers and dynamic bodies, while building the grid
// ignores shapes outside the walker's height, so the floor and the beam are collected yet block
// nothing.
GameObject* Put(Engine& i_E, const char* i_Name, Vector3 i_Pos, Vector3 i_Euler = {0, 0, 0}) {
    GameObject* o = i_E.CreateObject(i_Name);
    o->GetTransform().SetPosition(i_Pos);
    o->GetTransform().SetEulerAngles(i_Euler);
    return o;
}
BoxCollider* Box(GameObject* i_O, Vector3 i_Size) {
    auto* b = i_O->AddComponent<BoxCollider>();
    b->SetSize(i_Size);
    return b;
}
} // namespace

TEST(NavObstacles, FixedSolidCollidersInTheWalkersHeightBlock) {
    Engine e;
    // Centred half a metre down with a height of 1, so its top lies at y = 0.
    Box(Put(e, "Floor", {0, -0.5f, 0}), {20, 1, 20});
    Box(Put(e, "Wall", {-5, 1, 0}), {1, 2, 6});
    Box(Put(e, "Turned", {4, 0.5f, 4}, {0, 45, 0}), {2, 1, 2});
    Box(Put(e, "Beam", {0, 3, -6}), {10, 0.3f, 0.3f});
    Put(e, "Barrel", {-3, 0.5f, -5})->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* pole = Put(e, "Pole", {6, 1, -4});
    pole->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Box(Put(e, "Zone", {0, 1, 6}), {3, 2, 3})->SetIsTrigger(true);
    GameObject* ball = Put(e, "Ball", {-6, 0.5f, 6});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    GameObject* truck = Put(e, "Truck", {7, 1, -8});
    Box(truck, {2, 2, 2});
    // A kinematic body is not moved by forces, so it counts as fixed, unlike the ball.
    truck->AddComponent<Rigidbody>()->SetKinematic(true);

    e.Step(0.02f); // colliders join their bodies in the first physics step
    const std::vector<NavObstacle> obstacles = NavObstacles::FixedIn(e);
    // Floor, wall, turned box, beam, barrel, pole and truck.
    EXPECT_EQ(obstacles.size(), 7u) << "all but the trigger and the dynamic ball";

    NavGridDef def;
    // The wall's side is at x = -5 + 0.5 = -4.5, and the clearance moves the blocked edge to -4.1.
    // The probe at -4.4 is therefore blocked and the one at -3.9 is free.
    def.Clearance = 0.4f;
    def.WallPenalty = 0;
    const NavGrid g = NavGrid::Build(obstacles, def);
    auto blocked = [&](float x, float z) { return g.IsBlocked(g.CellAt({x, z})); };
    // At is a point on the floor, so its y holds the world's z.
    struct Probe {
        const char* What;
        Vector2 At;
        bool Blocked;
    } probes[] = {
        {"open floor", {0, 0}, false},
        {"the wall", {-5, 0}, true},
        {"beside the wall, within the walker's radius", {-4.4f, 0}, true},
        {"beside the wall, clear of it", {-3.9f, 0}, false},
        {"under the beam", {0, -6}, false},
        {"the barrel", {-3, -5}, true},
        {"the pole", {6, -4}, true},
        {"the trigger zone", {0, 6}, false},
        {"the dynamic ball", {-6, 6}, false},
        {"the kinematic truck", {7, -8}, true},
        {"the turned box's centre", {4, 4}, true},
        {"the turned box's tip", {4, 5.6f}, true},
        {"a corner of the turned box's square, off its outline", {5.2f, 5.2f}, false},
    };
    for (const Probe& p : probes) EXPECT_EQ(blocked(p.At.x, p.At.y), p.Blocked) << p.What;
    EXPECT_LE(g.Min().x, -10.f) << "the grid covers the floor";
}

// The same scene stepped the same way gives bit-identical poses: a hash of every transform after
// a few seconds of falling ragdolls, bouncing spheres and an explosion, compared across runs, and
// across a scene built again in a world that played it before (a level loaded again).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PhysicsTestScene.h"
#include "platform/physics/Ragdoll.h"

using namespace th;
using namespace th::test;

namespace {
std::uint64_t Mix(std::uint64_t i_H, float i_V) {
    std::uint32_t bits;
    std::memcpy(&bits, &i_V, sizeof bits);
    return (i_H ^ bits) * 1099511628211ull; // FNV-1a step
}

// Builds the scene in i_E, runs it and hashes its poses; with i_Remove, takes it all out again.
std::uint64_t RunScene(Engine& i_E, int i_Frames, bool i_Remove = false) {
    std::vector<GameObject*> roots;
    roots.push_back(Spawn(i_E, "Floor", {0, -0.5f, 0}));
    Box(roots.back(), {40, 1, 40});
    for (int i = 0; i < 4; ++i)
        roots.push_back(Ragdoll::Build(i_E, {float(i) * 1.5f - 2.f, 2.5f + float(i), 0}).Root);
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Spawn(i_E, "Ball" + std::to_string(i), {float(i) - 3.f, 6.f, 2.f});
        Sphere(b, 0.3f);
        balls.push_back(Body(b, 2.f));
        roots.push_back(b);
    }
    std::uint64_t h = 14695981039346656037ull;
    for (int f = 0; f < i_Frames; ++f) {
        if (f == 60)
            for (Rigidbody* rb : balls)
                rb->AddExplosionForce(200.f, {0, 0, 2}, 6.f, 0.5f, eForceMode::Impulse);
        i_E.Step(k_Step);
    }
    i_E.ForEachObject([&](GameObject& o) {
        const Vector3 p = o.GetTransform().Position();
        const Quaternion q = o.GetTransform().Rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = Mix(h, v);
    });
    if (i_Remove) {
        for (GameObject* o : roots) i_E.DestroyImmediate(o);
        i_E.Step(k_Step);
    }
    return h;
}

std::uint64_t RunScene(int i_Frames) {
    Engine e;
    return RunScene(e, i_Frames);
}
} // namespace

TEST(PhysicsDeterminism, SameSceneSameStepsSameStateHash) {
    const std::uint64_t first = RunScene(200);
    EXPECT_EQ(RunScene(200), first);
    EXPECT_NE(RunScene(199), first); // the hash does see the motion
}

// The physics engine numbers its objects on and keeps the shape of its search tree, and the order
// in which it solves contacts follows both: emptied, the world starts that history again.
TEST(PhysicsDeterminism, ASceneBuiltAgainInAnEmptiedWorldPlaysAsInANewOne) {
    const std::uint64_t fresh = RunScene(200);
    Engine e;
    EXPECT_EQ(RunScene(e, 200, true), fresh);
    EXPECT_EQ(RunScene(e, 200, true), fresh) << "the second time";
    EXPECT_EQ(RunScene(e, 200), fresh) << "the third time";
}

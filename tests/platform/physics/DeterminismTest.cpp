// The same scene stepped the same way gives bit-identical poses: a hash of every transform after
// a few seconds of falling ragdolls, bouncing spheres and an explosion, compared across runs.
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

std::uint64_t RunScene(int i_Frames) {
    Engine e;
    Box(Spawn(e, "Floor", {0, -0.5f, 0}), {40, 1, 40});
    for (int i = 0; i < 4; ++i) Ragdoll::Build(e, {float(i) * 1.5f - 2.f, 2.5f + float(i), 0});
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Spawn(e, "Ball" + std::to_string(i), {float(i) - 3.f, 6.f, 2.f});
        Sphere(b, 0.3f);
        balls.push_back(Body(b, 2.f));
    }
    std::uint64_t h = 14695981039346656037ull;
    for (int f = 0; f < i_Frames; ++f) {
        if (f == 60)
            for (Rigidbody* rb : balls)
                rb->AddExplosionForce(200.f, {0, 0, 2}, 6.f, 0.5f, eForceMode::Impulse);
        e.Step(k_Step);
    }
    e.ForEachObject([&](GameObject& o) {
        const Vector3 p = o.GetTransform().Position();
        const Quaternion q = o.GetTransform().Rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = Mix(h, v);
    });
    return h;
}
} // namespace

TEST(PhysicsDeterminism, SameSceneSameStepsSameStateHash) {
    const std::uint64_t first = RunScene(200);
    EXPECT_EQ(RunScene(200), first);
    EXPECT_NE(RunScene(199), first); // the hash does see the motion
}

// A level-sized scene (a player capsule, 8 ragdolls of 10 capsules with 9 joints each, 40 static
// boxes) stepped through our layer, beside the same Bullet world built directly and stepped bare.
// Each iteration runs one 4 s episode (200 steps at 50 Hz) from the same start: the ragdolls drop,
// tumble and settle while the player walks a circle. Time is per episode; ms_per_step per step.
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"

using namespace th;

namespace {

constexpr float k_Dt = 0.02f;
constexpr int k_Steps = 200;

// Heading turns at 1 rad/s at speed 5, so an unobstructed path is a circle of radius 5. From the
// start at (0, 1, -3) it is centred on x 0, z 2, and the 4 s episode covers 4 rad, about 229
// degrees of it. The y of 0 also replaces any fall speed gained in the previous step.
Vector3 PlayerVelocity(int i_Step) {
    float t = i_Step * k_Dt;
    return {5 * std::cos(t), 0, 5 * std::sin(t)};
}

// World and Player are borrowed pointers into the engine that E owns, so they are valid only as
// long as the Scene lives.
struct Scene {
    std::unique_ptr<Engine> E;
    PhysicsWorld* World = nullptr;
    Rigidbody* Player = nullptr;

    Scene() : E(std::make_unique<Engine>()) {
        Engine& e = *E;
        auto box = [&](const char* i_Name, Vector3 i_Pos, Vector3 i_Size) {
            GameObject* o = e.CreateObject(i_Name);
            o->GetTransform().SetPosition(i_Pos);
            o->AddComponent<BoxCollider>()->SetSize(i_Size);
        };
        // Centre at y -0.5 with height 1 puts the top of the floor at y 0, the level the other
        // heights are measured from.
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Even i gives a wall along x, odd i one along z, and s picks the side: 0 is z +20, 1 is x
        // +20, 2 is z -20, 3 is x -20.
        for (int i = 0; i < 4; ++i) { // walls
            float s = i < 2 ? 1.f : -1.f;
            bool alongX = i % 2 == 0;
            box("Wall", alongX ? Vector3(0, 1, 20 * s) : Vector3(20 * s, 1, 0),
                alongX ? Vector3(40, 2, 1) : Vector3(1, 2, 40));
        }
        // A grid of 7 columns by 5 rows. For i = 9: column 2, row 1, so x = -5, z = -6, and depth
        // 0.8 + 0.1 * 1 = 0.9.
        for (int i = 0; i < 35; ++i) { // crates and furniture
            float x = -15 + (i % 7) * 5.f, z = -12 + (i / 7) * 6.f;
            box("Crate", {x, 0.5f, z}, {1.2f, 1, 0.8f + 0.1f * (i % 4)});
        }
        GameObject* p = e.CreateObject("Player");
        p->SetTag("Player");
        p->GetTransform().SetPosition({0, 1, -3});
        auto* cap = p->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.35f);
        cap->SetHeight(1.8f);
        Player = p->AddComponent<Rigidbody>();
        Player->SetMass(70);
        // Keeps the capsule upright while its velocity is overwritten every step.
        Player->SetConstraints(eRigidbodyConstraints::FreezeRotation);
        // Two rows of four, at z -8 and 8. Start height and roll differ per body, so they don't
        // all land alike: i = 5 starts at x -2, y 2.2, z 8, rolled 150 degrees about z and then
        // tipped 80 degrees about x.
        for (int i = 0; i < 8; ++i) {
            float x = -12 + (i % 4) * 7.5f + 2.5f, z = i < 4 ? -8.f : 8.f;
            Ragdoll::Build(e, {x, 1.2f + 0.2f * i, z},
                           glm::angleAxis(glm::radians(80.f), Vector3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(30.f * i), Vector3(0, 0, 1)),
                           "Body");
        }
        World = e.FindSystem<PhysicsWorld>();
        // No step has run yet when BareWorld copies this world, so the state left here is the
        // start pose for both sides of the comparison.
        World->Sync();
    }
};

// The same world rebuilt bare from our world's Bullet objects: same shapes, masses, damping,
// factors, poses and constraints; static colliders become Bullet's usual static bodies.
struct BareWorld {
    // Member order matters: World keeps pointers to the four objects above it, so they must be
    // built before it and destroyed after it.
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> Constraints;
    btRigidBody* Player = nullptr;

    // Collision shapes are shared with the source scene, not copied, so i_S must outlive this
    // object.
    explicit BareWorld(Scene& i_S) {
        World.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes only for active objects, rather than for the static
        // boxes and sleeping bodies too on every step.
        World.setForceUpdateAllAabbs(false);
        btDiscreteDynamicsWorld& src = i_S.World->BulletWorld();
        std::unordered_map<const btCollisionObject*, btRigidBody*> map;
        for (int i = 0; i < src.getNumCollisionObjects(); ++i) {
            btCollisionObject* o = src.getCollisionObjectArray()[i];
            // upcast gives null for a plain collision object, which sends static colliders to the
            // else branch.
            btRigidBody* rb = btRigidBody::upcast(o);
            std::unique_ptr<btRigidBody> copy;
            if (rb) {
                // Bullet stores inverses, so they are inverted back: 1/70 becomes mass 70. A zero
                // inverse stays 0, which avoids dividing by zero and is Bullet's notation for
                // immovable.
                btVector3 inv = rb->getInvInertiaDiagLocal();
                btVector3 inertia(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0,
                                  inv.z() ? 1 / inv.z() : 0);
                float mass = rb->getInvMass() ? 1 / rb->getInvMass() : 0;
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(),
                                                              inertia);
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_linearDamping = rb->getLinearDamping();
                info.m_angularDamping = rb->getAngularDamping();
                info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
                info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
                copy = std::make_unique<btRigidBody>(info);
                // The factors are not part of the construction info, so they have to be set on the
                // finished body.
                copy->setLinearFactor(rb->getLinearFactor());
                copy->setAngularFactor(rb->getAngularFactor());
                if (rb == &i_S.Player->BulletBody()) Player = copy.get();
            } else {
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o->getCollisionShape());
                info.m_startWorldTransform = o->getWorldTransform();
                copy = std::make_unique<btRigidBody>(info);
            }
            World.addRigidBody(copy.get());
            // Lets the constraint loop below find the copy of each source body, which is why all
            // bodies are copied first.
            map[o] = copy.get();
            Bodies.push_back(std::move(copy));
        }
        for (int i = 0; i < src.getNumConstraints(); ++i) {
            auto* c = static_cast<btConeTwistConstraint*>(src.getConstraint(i));
            // Only cone-twist joints are carried over; constraints of another type are left out.
            if (c->getConstraintType() != CONETWIST_CONSTRAINT_TYPE) continue;
            auto copy = std::make_unique<btConeTwistConstraint>(
                *map[&c->getRigidBodyA()], *map[&c->getRigidBodyB()], c->getAFrame(), c->getBFrame());
            copy->setLimit(c->getSwingSpan1(), c->getSwingSpan2(), c->getTwistSpan());
            // The true turns off collisions between the two linked bodies, which would otherwise
            // push against their own joint.
            World.addConstraint(copy.get(), true);
            Constraints.push_back(std::move(copy));
        }
    }
    // Bodies and Constraints are declared after World and so are freed before it; taking them out
    // here keeps World from holding dangling pointers. Constraints go first because they refer to
    // the bodies.
    ~BareWorld() {
        for (auto& c : Constraints) World.removeConstraint(c.get());
        for (auto& b : Bodies) World.removeRigidBody(b.get());
    }
};

// Manual time covers the steps only (not building the scene); ms_per_step divides it out.
template <class F> void Episodes(benchmark::State& i_State, F&& i_RunEpisode) {
    double total = 0;
    for (auto _ : i_State) {
        double seconds = i_RunEpisode();
        total += seconds;
        i_State.SetIterationTime(seconds);
    }
    // Two episodes of 0.1 s each give 0.2 * 1000 / (2 * 200) = 0.5 ms.
    i_State.counters["ms_per_step"] = total * 1000 / (static_cast<double>(i_State.iterations()) * k_Steps);
}

using Clock = std::chrono::steady_clock;

// Calls the physics step directly, leaving out the rest of the engine's frame. The scene is
// rebuilt for each episode, and the elapsed time is taken before it is torn down.
void BM_OurLayer_PhysicsStep(benchmark::State& i_State) {
    Episodes(i_State, [] {
        Scene s;
        auto t0 = Clock::now();
        for (int i = 0; i < k_Steps; ++i) {
            s.Player->SetVelocity(PlayerVelocity(i));
            s.World->OnPhysicsStep(k_Dt);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    });
}

// Same episode through whole engine frames, so ms_per_step here is the cost per frame, including
// what the engine does around physics.
void BM_OurLayer_EngineFrame(benchmark::State& i_State) {
    Episodes(i_State, [] {
        Scene s;
        auto t0 = Clock::now();
        for (int i = 0; i < k_Steps; ++i) {
            s.Player->SetVelocity(PlayerVelocity(i));
            s.E->Step(k_Dt);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    });
}

void BM_BulletDirect_Step(benchmark::State& i_State) {
    Episodes(i_State, [] {
        Scene s;
        // Declared after s so that it is destroyed first, while the shapes it borrows still exist.
        BareWorld w(s);
        auto t0 = Clock::now();
        for (int i = 0; i < k_Steps; ++i) {
            const Vector3 v = PlayerVelocity(i);
            w.Player->setLinearVelocity(btVector3(v.x, v.y, v.z));
            // Setting a velocity does not wake a sleeping Bullet body, so the player is activated
            // explicitly.
            w.Player->activate(true);
            // With 0 substeps Bullet advances exactly once by k_Dt, bypassing its time
            // accumulator, so rounding can't turn a call into no step or two.
            w.World.stepSimulation(k_Dt, 0, k_Dt);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    });
}

} // namespace

// The 3 s minimum counts manual time only, so a run takes longer on the clock because scene
// building comes on top.
BENCHMARK(BM_BulletDirect_Step)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OurLayer_PhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OurLayer_EngineFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();

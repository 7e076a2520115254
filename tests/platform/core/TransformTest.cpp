/*
 * Checks the transform arithmetic and the object hierarchy built on it. Local position, rotation
 * and scale are set on a parent and child, and the resulting world values are compared with
 * hand-worked numbers, then the same is done across a change of parent. The last test leaves
 * geometry aside and follows sibling order, child lookup and paths through a small tree.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace th;

namespace {
// Compares per component with a small tolerance, because rotations go through float trigonometry
// and rarely give exact values.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transforms, WorldValuesFollowTheParentChain) {
    Engine e;
    GameObject* p = e.CreateObject("p");
    GameObject* c = e.CreateObject("c", p);
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetEulerAngles({0, 90, 0});
    p->GetTransform().SetLocalScale({2, 2, 2});
    c->GetTransform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about +Y points along +X; scaled by 2.
    ExpectNear(c->GetTransform().Position(), {12, 0, 0});
    ExpectNear(c->GetTransform().Forward(), {1, 0, 0});
    ExpectNear(p->GetTransform().Right(), {0, 0, -1});
    // The way back: the world offset from the parent is (0, 0, -4), the parent's +X points along
    // world -Z, and dividing by scale 2 gives local (2, 0, 0).
    c->GetTransform().SetPosition({10, 0, -4});
    ExpectNear(c->GetTransform().LocalPosition(), {2, 0, 0});
    ExpectNear(p->GetTransform().InverseTransformPoint(c->GetTransform().Position()), {2, 0, 0});
}

TEST(Transforms, EulerAnglesRoundTripInDegrees) {
    for (Vector3 deg : {Vector3(0, 0, 0), Vector3(30, 45, 60), Vector3(10, 200, 350), Vector3(0, 270, 0)}) {
        const Vector3 back = EulerFromQuaternion(QuaternionFromEuler(deg));
        const Quaternion a = QuaternionFromEuler(deg), b = QuaternionFromEuler(back);
        // Different Euler triples can describe one rotation, so orientations are compared instead
        // of angles. A quaternion and its negative are also the same rotation, hence the absolute
        // value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f) << deg.x << "," << deg.y << "," << deg.z;
    }
    ExpectNear(EulerFromQuaternion(QuaternionFromEuler({0, 90, 0})), {0, 90, 0});
}

TEST(Transforms, ReparentKeepsTheWorldPoseOrTheLocalValues) {
    Engine e;
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b");
    GameObject* x = e.CreateObject("x");
    a->GetTransform().SetPosition({5, 0, 0});
    x->GetTransform().SetPosition({1, 2, 3});
    x->SetParent(a, true);
    ExpectNear(x->GetTransform().Position(), {1, 2, 3});
    // World x of 1 minus the parent's 5 gives -4.
    ExpectNear(x->GetTransform().LocalPosition(), {-4, 2, 3});
    x->SetParent(b, false);
    // Here the local values are kept, and as b was never moved they become the world position.
    ExpectNear(x->GetTransform().Position(), {-4, 2, 3});
    EXPECT_THROW(b->SetParent(x), std::logic_error); // under its own descendant
}

TEST(Hierarchy, SiblingIndexChildLookupAndPaths) {
    Engine e;
    GameObject* root = e.CreateObject("root");
    GameObject* a = e.CreateObject("a", root);
    GameObject* b = e.CreateObject("b", root);
    GameObject* c = e.CreateObject("c", root);
    e.CreateObject("deep", b);
    EXPECT_EQ(c->SiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(root->FindChild("b"), b);
    // FindChild looks at direct children only; a grandchild needs FindPath.
    EXPECT_EQ(root->FindChild("deep"), nullptr);
    EXPECT_EQ(root->FindPath("b/deep")->Path(), "root/b/deep");
}

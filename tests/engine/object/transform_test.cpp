/*
 * Fixes the rotation conventions and the rules for moving transforms between parents. The
 * parenting and sibling tests reuse the same few transforms step by step, so each expectation
 * depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::World;

namespace {
// Compares component by component; an eps of 0 demands exact equality.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerConventionYawRightPitchDown) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Applied Z, then X, then Y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor first, so Z stands last here.
    Quaternion manual =
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    ExpectNear(q * Vector3{1, 2, 3}, manual * Vector3{1, 2, 3});
    // Angles read back within 0 to 360: -10 becomes 350 and 370 becomes 10.
    ExpectNear(Quaternion::Euler(-10, 370, 20).eulerAngles(), {350, 10, 20}, 1e-3f);
}

TEST(Transform, ParentingWorldAndLocalValues) {
    World world;
    auto* parent = GameObject::Create("P")->transform();
    auto* child = GameObject::Create("C", parent)->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    child->SetLocalPosition({0, 0, 1});
    // The parent's yaw of 90 turns the child's local +Z into world +X, giving 10 + 1 = 11.
    ExpectNear(child->position(), {11, 0, 0});
    ExpectNear(child->forward(), Vector3::right());

    auto* other = GameObject::Create("O")->transform();
    other->SetPosition({0, 5, 0});
    // With true the world position is kept and the local one recomputed: (11,0,0) minus (0,5,0) is
    // (11,-5,0). With false, below, the local value stays and the world position changes.
    child->SetParent(other, true);
    ExpectNear(child->position(), {11, 0, 0});
    ExpectNear(child->localPosition(), {11, -5, 0});
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {11, -5, 0});
    EXPECT_EQ(parent->GetChild(0), child);
}

TEST(Transform, LocalEulerAnglesReadBackAsSetAndSiblingOrder) {
    World world;
    auto* t = GameObject::Create("T")->transform();
    t->SetLocalEulerAngles({320, 725, -30});
    // 725 wraps to 5 and -30 to 330. The zero tolerance rules out any drift from a detour through
    // a quaternion.
    ExpectNear(t->localEulerAngles(), {320, 5, 330}, 0);
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), Vector3::back());

    auto* root = GameObject::Create("Root")->transform();
    auto* a = GameObject::Create("A", root)->transform();
    auto* b = GameObject::Create("B", root)->transform();
    // Moving B to the front pushes A from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(root->Find("A"), a);
}

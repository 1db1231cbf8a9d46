/*
 * Checks the transform hierarchy, each test in a fresh TestWorld: how local values combine into
 * world values, what reparenting keeps, how siblings are ordered and how the active state passes
 * down. The results come from float matrix arithmetic, so vectors are compared within 1e-4 through
 * one shared helper.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldMatrixComposesParentScaleRotationAndPosition) {
    testing_support::TestWorld world;
    Transform* parent = GameObject::Create("board")->GetTransform();
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    Transform* child = GameObject::Create("card", parent)->GetTransform();
    child->SetLocalPosition({10, 0, 0});
    // The child's offset is scaled, then rotated, then moved: (10, 0) becomes (20, 0), turns by 90
    // degrees to (0, 20) and lands at (100, 70).
    ExpectNear(child->Position(), {100, 70, 0});
    ExpectNear(child->LossyScale(), {2, 2, 1});
    EXPECT_NEAR(child->WorldRotationZ(), 90, 1e-4);
    ExpectNear(child->WorldToLocalMatrix().MultiplyPoint({100, 70, 0}), {0, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPositionOrLocalValues) {
    testing_support::TestWorld world;
    Transform* a = GameObject::Create("a")->GetTransform();
    a->SetLocalPosition({10, 10, 0});
    Transform* b = GameObject::Create("b")->GetTransform();
    b->SetLocalPosition({-5, 0, 0});
    b->SetLocalScale({0.5f, 0.5f, 1});
    Transform* item = GameObject::Create("item", a)->GetTransform();
    item->SetLocalPosition({1, 2, 0});

    item->SetParent(b, WorldPosition::Keep);
    ExpectNear(item->Position(), {11, 12, 0});
    // b sits at x = -5 with scale 0.5, so staying at world (11, 12) takes the local values (11 +
    // 5) / 0.5 = 32 and 12 / 0.5 = 24.
    ExpectNear(item->LocalPosition(), {32, 24, 0});
    ExpectNear(item->LossyScale(), {1, 1, 1});

    item->SetParent(a, WorldPosition::Reset);
    // Reset leaves the local numbers alone, so the item jumps in the world: 10 + 32 = 42 and 10 +
    // 24 = 34 under a.
    ExpectNear(item->LocalPosition(), {32, 24, 0});
    ExpectNear(item->Position(), {42, 34, 0});
}

TEST(Transform, SiblingOrderAndCycleRefusal) {
    testing_support::TestWorld world;
    Transform* list = GameObject::Create("list")->GetTransform();
    Transform* r1 = GameObject::Create("r1", list)->GetTransform();
    Transform* r2 = GameObject::Create("r2", list)->GetTransform();
    Transform* r3 = GameObject::Create("r3", list)->GetTransform();
    r3->SetAsFirstSibling();
    r1->SetAsLastSibling();
    // From r1, r2, r3 the first move gives r3, r1, r2 and the second gives r3, r2, r1.
    EXPECT_EQ(list->GetChild(0), r3);
    EXPECT_EQ(list->GetChild(1), r2);
    EXPECT_EQ(list->GetChild(2), r1);
    EXPECT_EQ(r2->GetSiblingIndex(), 1);
    list->SetParent(r2);  // would make a cycle
    EXPECT_EQ(list->GetParent(), nullptr);
    EXPECT_EQ(world.Log().Count("own descendant"), 1);
}

TEST(Transform, InactiveParentDeactivatesMovedChild) {
    testing_support::TestWorld world;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("item");
    EXPECT_TRUE(item->ActiveInHierarchy());
    item->GetTransform()->SetParent(hidden->GetTransform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    EXPECT_TRUE(item->ActiveSelf());
}

}  // namespace

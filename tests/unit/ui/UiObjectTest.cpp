/*
 * Checks UI objects over whole frames and in their mesh: a component updates only while its object
 * is active, idle frames cost no UI pass, and vertex colours combine colour and tint.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

// A component that counts its lifecycle calls, to see that a UI object really runs.
class Counter : public Component {
public:
    int Updates = 0;
    void Update() override { ++Updates; }
};

TEST(UiObject, ObjectWithRectTransformRunsFramesAndReactivates) {
    UiTestScene scene;
    auto* rt = UiTestScene::MakeRect("Panel", scene.Root(), {100, 100});
    auto* counter = rt->GetGameObject()->AddComponent<Counter>();
    scene.World.Step(2);
    rt->GetGameObject()->SetActive(false);
    scene.World.Step();
    rt->GetGameObject()->SetActive(true);
    scene.World.Step(2);
    // Two frames before and two after the pause count; the inactive one adds nothing.
    EXPECT_EQ(counter->Updates, 4);
    EXPECT_TRUE(rt->IsActiveAndEnabled());
}

TEST(UISystem, IdleFramesDoNoWorkAndAChangeIsPickedUpOnce) {
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Box", scene.Root(), {100, 100});
    scene.World.Step(2);
    // The count is static and may hold passes from earlier tests, so only the difference from this
    // reading matters.
    const uint64_t settled = UISystem::PassCount();
    const uint64_t stamp = scene.GetScene().ChangeStamp();
    scene.World.Step(10);
    EXPECT_EQ(UISystem::PassCount(), settled);
    EXPECT_EQ(scene.GetScene().ChangeStamp(), stamp);
    image->SetColor(Color::FromHex(0x20D98E));
    // Three frames follow the change, yet it may cost one pass only.
    scene.World.Step(3);
    EXPECT_EQ(UISystem::PassCount(), settled + 1);
}

TEST(Graphic, TintMultipliesTheColourInTheMesh) {
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Box", scene.Root(), {100, 100});
    image->SetColor({0.5f, 1, 1, 1});
    image->SetTint({0.5f, 0.5f, 1, 1});
    const Mesh& mesh = image->GetMesh();
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    // 0.5 * 0.5 = 0.25 and 1 * 0.5 = 0.5 are exact in binary, so plain equality works. The image's
    // own colour must stay untinted.
    for (const UIVertex& v : mesh.Vertices) EXPECT_EQ(v.Tint, (Color{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(image->GetColor(), (Color{0.5f, 1, 1, 1}));
}

}  // namespace

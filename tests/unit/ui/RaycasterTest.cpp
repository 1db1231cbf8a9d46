#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace ui_test;

namespace {

// The raycaster keeps each object's placement between raycasts: after every kind of change
// that moves a graphic (its own, an ancestor's, the canvas's), it must hit exactly where the
// graphic's own matrix, worked out from scratch, says it is.
TEST(GraphicRaycaster, KeptPlacementsFollowEveryChangeAbove) {
    UiTestScene scene;
    RectTransform* panel = UiTestScene::MakeRect("Panel", scene.Root(), {600, 400}, {-100, 50});
    RectTransform* other = UiTestScene::MakeRect("Other", scene.Root(), {300, 300}, {200, -400});
    GameObject* holder = GameObject::Create("Holder", panel);  // a plain transform in the chain
    RectTransform* row = UiTestScene::MakeRect("Row", holder->GetTransform(), {500, 200});
    Image* target = UiTestScene::MakeImage("Target", row, {});
    auto* rect = static_cast<RectTransform*>(target->GetTransform());
    rect->SetAnchors({0.5f, 0}, {1, 1});  // its size comes from the row's rect
    scene.World.Step();

    struct Change {
        const char* What;
        std::function<void()> Apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the panel moved",
         [&] {
             panel->SetAnchoredPosition({150, -200});
         }},
        {"the plain transform moved",
         [&] {
             holder->GetTransform()->SetLocalPosition({40, 30, 0});
         }},
        {"the row resized",
         [&] {
             row->SetSizeDelta({320, 500});
         }},
        {"the row's offsets changed",
         [&] {
             row->SetOffsetMin({-300, -100});
         }},
        {"the panel scaled",
         [&] {
             panel->SetLocalScale({0.5f, 1.5f, 1});
         }},
        {"the panel turned",
         [&] {
             panel->SetLocalEulerAngles({0, 0, 30});
         }},
        {"the target's pivot moved",
         [&] {
             rect->SetPivot({0, 1});
         }},
        {"the target moved to another parent",
         [&] { rect->SetParent(other, WorldPosition::Reset); }},
        {"the new parent resized",
         [&] {
             other->SetSizeDelta({800, 100});
         }},
        {"the canvas scaled", [&] { scene.TheCanvas->SetScaleFactor(0.75f); }},
        {"the screen resized",
         [&] {
             Screen::SetSize(720, 1280);
             scene.TheCanvas->UpdateRootRect();
         }},
        {"the target moved back", [&] { rect->SetParent(row, WorldPosition::Keep); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        change.Apply();
        const Rect bounds = rect->WorldRect();
        ASSERT_GT(bounds.width, 1);
        ASSERT_GT(bounds.height, 1);
        int hits = 0;
        // Across the bounds and a little beyond them on every side.
        for (float fx = -0.2f; fx <= 1.21f; fx += 0.1f) {
            for (float fy = -0.2f; fy <= 1.21f; fy += 0.1f) {
                const Vector2 p{bounds.x + fx * bounds.width, bounds.y + fy * bounds.height};
                // Points on an edge are left out: the graphic's matrix multiplies its chain in
                // another order than the raycaster's walk down it, a rounding apart.
                Vector2 local;
                ASSERT_TRUE(rect->ScreenPointToLocal(p, local));
                const Rect area = rect->GetRect();
                const float edge =
                    std::min({std::fabs(local.x - area.xMin()), std::fabs(local.x - area.xMax()),
                              std::fabs(local.y - area.yMin()), std::fabs(local.y - area.yMax())});
                if (edge < 0.5f) continue;
                const bool inside = area.Contains(local);
                hits += inside ? 1 : 0;
                EXPECT_EQ(GraphicRaycaster::Raycast(scene.GetScene(), p), inside ? target : nullptr)
                    << "at " << p.x << ", " << p.y;
            }
        }
        EXPECT_GT(hits, 0);
    }
}

// A walk that found nothing to hit in a subtree passes over it later: every way a target can
// appear in that subtree must be seen by the next raycast.
TEST(GraphicRaycaster, ASubtreeThatHeldNothingIsSearchedAgainOnceATargetCanBeThere) {
    UiTestScene scene;
    RectTransform* group = UiTestScene::MakeRect("Group", scene.Root(), {600, 600});
    RectTransform* row = UiTestScene::MakeRect("Row", group, {600, 600});
    Image* decor = UiTestScene::MakeImage("Decor", row, {400, 400});
    decor->SetRaycastTarget(false);
    Image* hidden = UiTestScene::MakeImage("Hidden", row, {400, 400});
    hidden->GetGameObject()->SetActive(false);
    Image* elsewhere = UiTestScene::MakeImage("Elsewhere", scene.Root(), {100, 100}, {0, 800});
    Image* off = UiTestScene::MakeImage("Off", row, {400, 400});
    off->SetEnabled(false);
    GameObject* made = nullptr;
    const Rect area = group->WorldRect();
    const Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};

    struct Way {
        const char* What;
        std::function<Graphic*()> Apply;  // the graphic now under the centre
        std::function<void()> Undo;
    };
    const Way ways[] = {
        {"a graphic takes the pointer",
         [&] {
             decor->SetRaycastTarget(true);
             return decor;
         },
         [&] { decor->SetRaycastTarget(false); }},
        {"a hidden graphic shows",
         [&] {
             hidden->GetGameObject()->SetActive(true);
             return hidden;
         },
         [&] { hidden->GetGameObject()->SetActive(false); }},
        {"a graphic is enabled",
         [&] {
             off->SetEnabled(true);
             return off;
         },
         [&] { off->SetEnabled(false); }},
        {"a graphic moves in",
         [&] {
             elsewhere->GetTransform()->SetParent(row, WorldPosition::Reset);
             static_cast<RectTransform*>(elsewhere->GetTransform())->SetAnchoredPosition({});
             return elsewhere;
         },
         [&] {
             elsewhere->GetTransform()->SetParent(scene.Root(), WorldPosition::Reset);
             static_cast<RectTransform*>(elsewhere->GetTransform())->SetAnchoredPosition({0, 800});
         }},
        {"a graphic is made there",
         [&] {
             Image* image = UiTestScene::MakeImage("Made", row, {400, 400});
             made = image->GetGameObject();
             return image;
         },
         [&] { DestroyImmediate(made); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.What);
        ASSERT_EQ(GraphicRaycaster::Raycast(scene.GetScene(), centre), nullptr);
        Graphic* expected = way.Apply();
        EXPECT_EQ(GraphicRaycaster::Raycast(scene.GetScene(), centre), expected);
        way.Undo();
    }
    EXPECT_EQ(GraphicRaycaster::Raycast(scene.GetScene(), centre), nullptr);
}

// The drawing order is kept between calls: it must still follow every change of a sorting
// order, ties going to the canvas enabled first.
TEST(Canvas, AllFollowsTheSortingOrdersAsTheyChange) {
    UiTestScene scene;  // its canvas comes first, at order 0
    auto make = [](const char* name) {
        return GameObject::CreateWith<RectTransform>(name)->AddComponent<Canvas>();
    };
    Canvas* a = make("A");
    Canvas* b = make("B");
    Canvas* first = scene.TheCanvas;
    struct Case {
        int First, A, B;
        std::vector<Canvas*> Expected;
    };
    const Case cases[] = {
        {0, 0, 0, {first, a, b}},  {0, 5, 0, {first, b, a}}, {0, 5, -1, {b, first, a}},
        {0, 0, -1, {b, first, a}}, {0, 0, 0, {first, a, b}}, {2, 1, 1, {a, b, first}},
        {1, 1, 1, {first, a, b}},
    };
    for (const Case& c : cases) {
        first->SortingOrder = c.First;
        a->SortingOrder = c.A;
        b->SortingOrder = c.B;
        EXPECT_EQ(Canvas::All(), c.Expected) << c.First << " " << c.A << " " << c.B;
    }
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(Canvas::All(), (std::vector<Canvas*>{first, b}));
    a->GetGameObject()->SetActive(true);  // enabled again: now the last among equals
    EXPECT_EQ(Canvas::All(), (std::vector<Canvas*>{first, b, a}));
}

}  // namespace

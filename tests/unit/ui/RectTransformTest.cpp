/*
 * Checks how rects, canvases, groups and masks take their values from the objects above them. The
 * table-driven cases build a parent and child and compare size and centre with numbers worked out
 * by hand, while the other tests build a small hierarchy and change it between reads. Each test
 * declares its own TestWorld before it creates objects. Values are read straight after the setters
 * with no frame in between, except after a Destroy, which is followed by a step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// One row of the table. Name also becomes the last part of the test's name, so it has to be unique
// and hold only letters, digits or underscores.
struct RectCase {
    const char* Name;
    Vector2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
    // Measured from the child's own pivot, so the lower left corner is minus pivot times size: a
    // 904 x 150 rect with pivot (0.5, 0) starts at (-452, 0).
    Rect ExpectedLocalRect;
    Vector2 ExpectedCenterInParent;  // parent is 1000 x 500, pivot in its centre
};

class RectArithmetic : public testing::TestWithParam<RectCase> {};

// Size is the anchor span times the parent size plus SizeDelta. In BottomBandWithMargin the
// anchors span the full width and no height, which gives 1000 - 96 = 904 by 0 + 150. The pivot
// sits 20 above the parent's bottom edge at -250 and the centre half a height further up, at -155.
TEST_P(RectArithmetic, SizeAndPositionFollowAnchorsAndPivot) {
    testing_support::TestWorld world;
    const RectCase& c = GetParam();
    GameObject* parentGo = GameObject::CreateWith<RectTransform>("parent");
    auto* parent = parentGo->GetComponent<RectTransform>();
    // The parent has no parent of its own and stays at the origin, so the child's world corners
    // can be compared with positions in the parent.
    parent->SetSizeDelta({1000, 500});
    auto* rt =
        GameObject::CreateWith<RectTransform>("child", parent)->GetComponent<RectTransform>();
    rt->SetAnchors(c.AnchorMin, c.AnchorMax);
    rt->SetPivot(c.Pivot);
    rt->SetAnchoredPosition(c.AnchoredPosition);
    rt->SetSizeDelta(c.SizeDelta);
    EXPECT_EQ(rt->GetRect(), c.ExpectedLocalRect);
    const auto corners = rt->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre wherever the pivot
    // lies.
    const Vector2 center{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    EXPECT_NEAR(center.x, c.ExpectedCenterInParent.x, 1e-3);
    EXPECT_NEAR(center.y, c.ExpectedCenterInParent.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, RectArithmetic,
                         testing::Values(RectCase{"CentredFixed",
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {200, 100},
                                                  {-100, -50, 200, 100},
                                                  {0, 0}},
                                         RectCase{"Stretched",
                                                  {0, 0},
                                                  {1, 1},
                                                  {0.5f, 0.5f},
                                                  {0, 0},
                                                  {0, 0},
                                                  {-500, -250, 1000, 500},
                                                  {0, 0}},
                                         RectCase{"BottomBandWithMargin",
                                                  {0, 0},
                                                  {1, 0},
                                                  {0.5f, 0},
                                                  {0, 20},
                                                  {-96, 150},
                                                  {-452, 0, 904, 150},
                                                  {0, -250 + 20 + 75}},
                                         RectCase{"TopLeftPivotCorner",
                                                  {0, 1},
                                                  {0, 1},
                                                  {0, 1},
                                                  {48, -48},
                                                  {300, 120},
                                                  {0, -120, 300, 120},
                                                  {-500 + 48 + 150, 250 - 48 - 60}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Canvas, RootRectCoversTheScreenInCanvasUnits) {
    testing_support::TestWorld world;
    Screen::SetSize(540, 960);
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    // At 0.5 a canvas unit is half a pixel, so 540 x 960 pixels make 1080 x 1920 units.
    canvas->SetScaleFactor(0.5f);
    EXPECT_EQ(canvas->GetRectTransform()->Size(), (Vector2{1080, 1920}));
    Vector2 local;
    // The point is the top right corner of the screen, (1080, 1920) in units from the bottom left.
    // Less half the size, for the pivot in the centre, that leaves (540, 960).
    ASSERT_TRUE(canvas->GetRectTransform()->ScreenPointToLocal({540, 960}, local));
    EXPECT_NEAR(local.x, 540, 1e-3);
    EXPECT_NEAR(local.y, 960, 1e-3);
}

// A RectTransform builds its world matrix from the rects of its chain worked out once; it must
// be the very same matrix (bit for bit) as the plain level-by-level product, also across a plain
// transform in the chain and after an ancestor changes.
TEST(RectTransform, WorldMatrixIsExactlyTheLevelByLevelProduct) {
    testing_support::TestWorld world;
    auto* root = GameObject::CreateWith<RectTransform>("root")->GetComponent<RectTransform>();
    // Fractional sizes, uneven scales and small turns make rounding show in the last bits, where a
    // different order of arithmetic can be seen.
    root->SetRootSize({1080.5f, 1919.25f});
    root->SetLocalScale({0.37f, 0.37f, 1});
    Transform* t = root;
    std::vector<RectTransform*> rects;
    // Builds eight rects and one plain transform, each the child of the one before. The plain one
    // is not put in rects, so from index 4 on the list runs one behind i: rects[4] is r5.
    for (int i = 0; i < 9; ++i) {
        if (i == 4) {
            // A plain transform in the middle: the rect below it has an empty parent rect.
            GameObject* plain = GameObject::Create("plain" + std::to_string(i), t);
            plain->GetTransform()->SetLocalPosition({3.3f, -7.1f, 0});
            plain->GetTransform()->SetLocalEulerAngles({0, 0, 11.5f});
            t = plain->GetTransform();
            continue;
        }
        auto* rt = GameObject::CreateWith<RectTransform>("r" + std::to_string(i), t)
                       ->GetComponent<RectTransform>();
        rt->SetAnchors({0.1f * i, 0.07f}, {0.9f, 0.3f + 0.05f * i});
        rt->SetPivot({0.3f, 0.8f});
        rt->SetAnchoredPosition({1.7f * i, -3.9f});
        rt->SetSizeDelta({-11.3f, 17.9f});
        rt->SetLocalScale({1.01f + 0.1f * i, 0.97f, 1});
        rt->SetLocalEulerAngles({0, 0, 3.7f * i});
        rects.push_back(rt);
        t = rt;
    }
    // A failed ASSERT_EQ leaves only this lambda; the test goes on after the call.
    auto expectSame = [&](const char* when) {
        for (RectTransform* rt : rects) {
            const Matrix4x4 fast = rt->LocalToWorldMatrix();
            // The qualified name calls the base class version directly, past the one RectTransform
            // has.
            const Matrix4x4 plain = rt->Transform::LocalToWorldMatrix();
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(fast.m[k], plain.m[k]) << when << ": " << rt->GetGameObject()->GetPath();
        }
    };
    expectSame("as built");
    // Every matrix in rects has been read once by now, so a result wrongly kept from before these
    // changes would differ from a fresh product.
    rects[1]->SetSizeDelta({250.5f, -40.25f});
    root->SetRootSize({720, 1280});
    expectSame("after ancestors changed");
    // And the plain product really depends on those ancestors.
    const Matrix4x4 before = rects.back()->LocalToWorldMatrix();
    // Only r0 moves, and the shift has to reach r8 at the far end, through the plain transform.
    // Two equally stale matrices would pass the comparison above, but not this one.
    rects[0]->SetAnchoredPosition({55, 66});
    EXPECT_NE(before.GetPosition(), rects.back()->LocalToWorldMatrix().GetPosition());
}

// Groups and masks up the hierarchy, also once they are disabled or gone.
TEST(CanvasGroup, RaycastsInteractionAndClipFollowTheGroupsAndMasksAbove) {
    testing_support::TestWorld world;
    auto* top = GameObject::CreateWith<RectTransform>("top")->GetComponent<RectTransform>();
    top->SetSizeDelta({100, 100});
    auto* mid = GameObject::CreateWith<RectTransform>("mid", top)->GetComponent<RectTransform>();
    auto* leaf = GameObject::CreateWith<RectTransform>("leaf", mid)->GetComponent<RectTransform>();
    GameObject* leafGo = leaf->GetGameObject();
    GameObject* other = GameObject::CreateWith<RectTransform>("other");
    Rect clip;
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leafGo));
    EXPECT_FALSE(RectMask2D::ClipRectFor(leafGo, clip));

    auto* group = top->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    auto* inner = mid->GetGameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.25f);
    // Alphas multiply up the chain: 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leafGo), 0.125f);
    // The two flags are cleared on different groups, so each check shows which group it follows.
    // The leaf is below both, while top carries only the one that lets raycasts through.
    group->BlocksRaycasts = false;
    inner->Interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leafGo));
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leafGo));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(top->GetGameObject()))
        << "a group on the object itself";
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(top->GetGameObject()))
        << "a group below does not count";
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(other));
    // A disabled group drops out of both answers: raycasts hit again and only inner's 0.25 is
    // left.
    group->SetEnabled(false);
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leafGo));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leafGo), 0.25f);
    // The step comes before the checks so that the removal has taken effect. As group is still
    // disabled, no alpha is left to multiply and the result is 1.
    Destroy(inner);
    world.Step();
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leafGo));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leafGo), 1.0f);

    auto* mask = top->GetGameObject()->AddComponent<RectMask2D>();
    ASSERT_TRUE(RectMask2D::ClipRectFor(leafGo, clip));
    // The clip is the rect of the object that carries the mask, not of the leaf asked about.
    EXPECT_EQ(clip, top->WorldRect());
    EXPECT_FALSE(RectMask2D::ClipRectFor(other, clip));
    mask->SetEnabled(false);
    EXPECT_FALSE(RectMask2D::ClipRectFor(leafGo, clip));
    // The answer must stay false once the disabled mask is gone too. The pointer is not to be used
    // after this.
    Destroy(mask);
    world.Step();
    EXPECT_FALSE(RectMask2D::ClipRectFor(leafGo, clip));
}

}  // namespace

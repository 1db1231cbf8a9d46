// The presenter keeps what each graphic drew from frame to frame and reads a graphic's vertices
// again only when its mesh, its place, its alpha, its clip or its textures changed. A change
// made above a graphic (its row moved, its group faded, its mask narrowed, the canvas scaled) or
// to the texels it shows must still draw it again, as a whole frame would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/PixelDiff.h"
#include "tests/support/Placed.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr int W = 200, H = 120;

struct Row {
    GameObject* Canvas = nullptr;
    GameObject* Group = nullptr;
    GameObject* Mask = nullptr;
    GameObject* Line = nullptr;
    std::shared_ptr<Texture> Art;
    std::shared_ptr<int> Shade = std::make_shared<int>(60);

    Row() {
        Screen::SetSize(W, H);
        Canvas = GameObject::CreateWith<RectTransform>("Canvas");
        Canvas->AddComponent<engine::Canvas>()->SetScaleFactor(1);
        // A picture whose texels are read again, one shade brighter, each time it is unloaded.
        Art = Texture::FromSource(8, 8, "art", [shade = Shade] {
            std::vector<uint8_t> px(8 * 8 * 4, static_cast<uint8_t>(*shade));
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
            return px;
        });
        auto sprite = std::make_shared<Sprite>("art", Art, Rect{0, 0, 8, 8});
        Group = testing_support::PlacedAt("Group", {0, 0, W, 60}, Canvas);
        Group->AddComponent<CanvasGroup>()->SetAlpha(1);
        Mask = testing_support::PlacedAt("Mask", {0, 0, W, 60}, Group);
        Mask->AddComponent<RectMask2D>();
        Line = testing_support::PlacedAt("Line", {10, 10, 150, 40}, Mask);
        for (int i = 0; i < 3; ++i) {
            testing_support::PlacedAt("Picture", {i * 40.0f, 0, 32, 32}, Line)
                ->AddComponent<Image>()
                ->SetSprite(sprite);
        }
        // Far from the row, so that a change to the row is drawn as a part of the target.
        auto* label =
            testing_support::PlacedAt("Label", {120, 80, 80, 40}, Canvas)->AddComponent<Text>();
        label->SetFontSize(24);
        label->SetText("42");
    }
    ~Row() { Screen::SetSize(540, 960); }
};

}  // namespace

TEST(Presenter, AChangeAboveAGraphicOrToItsTexelsDrawsItAgain) {
    struct Change {
        const char* Name;
        std::function<void(Row&)> Apply;
    };
    const Change changes[] = {
        {"the row moved",
         [](Row& r) {
             static_cast<RectTransform*>(r.Line->GetTransform())->SetAnchoredPosition({14, 10});
         }},
        {"the group faded", [](Row& r) { r.Group->GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"the mask narrowed",
         [](Row& r) {
             static_cast<RectTransform*>(r.Mask->GetTransform())->SetSizeDelta({90, 60});
         }},
        {"the picture's texels changed",
         [](Row& r) {
             *r.Shade = 200;
             r.Art->Unload();
         }},
        {"the canvas scaled",
         [](Row& r) { r.Canvas->GetComponent<Canvas>()->SetScaleFactor(0.9f); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        testing_support::TestWorld world;
        Row row;
        SoftwareTarget kept;
        ASSERT_TRUE(kept.IsValid());
        kept.DrawNow(world.GetScene());
        kept.DrawNow(world.GetScene());
        ASSERT_TRUE(kept.Drawer().Renderer().LastDrawnRects().empty()) << "nothing changed yet";
        c.Apply(row);
        kept.DrawNow(world.GetScene());
        EXPECT_FALSE(kept.Drawer().Renderer().LastDrawnRects().empty());
        SoftwareTarget whole;
        whole.DrawNow(world.GetScene());
        EXPECT_EQ(testing_support::DifferentPixels(kept, whole, 1.5f), 0);
    }
}

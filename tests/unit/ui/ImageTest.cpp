/*
 * Checks the meshes that Image builds for its simple, sliced and radially filled types, by vertex
 * count, position, texture coordinates and area. The tests set up an image in a UiTestScene and
 * ask for GetMesh without stepping the world, so the mesh must reflect the setters at once.
 * Positions are measured from the rect's centre. The four vertices of a quad run from lower left
 * over upper left and upper right to lower right, and the fixed indices used here depend on that
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/ui/Image.h"
#include "tests/unit/ui/UiTestScene.h"

using namespace engine;
using ui_test::UiTestScene;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Adds up half the cross product of each triangle in the x-y plane. The absolute value ignores the
// winding, so overlapping triangles add area instead of cancelling out and show up as a wrong
// total.
float TriangleArea(const Mesh& mesh) {
    float area = 0;
    // Written as i + 2 < size, because size() - 2 would wrap round to a huge number for an empty
    // index list.
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vector3 a = mesh.Vertices[mesh.Indices[i]].Position;
        const Vector3 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
        const Vector3 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Angle of a vertex seen from the rect's centre, in the unit square the rect maps to.
float AngleOf(const UIVertex& v, Rect r) {
    // Dividing by height and width makes the rect square, so a corner is seen at 45 degrees in a
    // 300 x 200 rect too.
    return std::atan2((v.Position.y - r.center().y) / r.height,
                      (v.Position.x - r.center().x) / r.width);
}

// Brings an angle into the range above -PI up to PI. An edge at 180 degrees may come out of atan2
// as -PI; the difference of -2 PI then wraps to 0 and the comparison holds.
float Wrap(float a) {
    while (a <= -PI) a += 2 * PI;
    while (a > PI) a -= 2 * PI;
    return a;
}

struct RadialCase {
    const char* Name;
    float Fill;
    Image::Origin360 Origin;
    bool Clockwise;
    size_t Vertices, Triangles;
    float AreaFraction;
    float StartDegrees, EndDegrees;  // of the first and last edge vertices
};

class RadialFill : public testing::TestWithParam<RadialCase> {};

// A 300 x 200 rect: the wedge is measured in the rect's own proportions, so a quarter fill
// covers a quarter of the rect whatever its shape.
TEST_P(RadialFill, CoversTheFractionOfTheTurnFromItsOrigin) {
    const RadialCase& c = GetParam();
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Circle", scene.Root(), {300, 200});
    image->SetType(Image::Type::Filled);
    image->SetFillOrigin(c.Origin);
    image->SetFillClockwise(c.Clockwise);
    image->SetFillAmount(c.Fill);
    const Mesh& mesh = image->GetMesh();
    EXPECT_EQ(mesh.Vertices.size(), c.Vertices);
    EXPECT_EQ(mesh.Indices.size(), c.Triangles * 3);
    EXPECT_NEAR(TriangleArea(mesh), c.AreaFraction * 300 * 200, 1.0);
    // The empty fill has no vertices to look at. For the others, vertex 1 is the first on the edge
    // and the last vertex ends the wedge.
    if (mesh.Vertices.size() >= 3) {
        const Rect r = image->GetRectTransform()->GetRect();
        EXPECT_NEAR(Wrap(AngleOf(mesh.Vertices[1], r) - c.StartDegrees * PI / 180), 0, 1e-3);
        EXPECT_NEAR(Wrap(AngleOf(mesh.Vertices.back(), r) - c.EndDegrees * PI / 180), 0, 1e-3);
    }
}

using O = Image::Origin360;
// The counts fit a fan: the centre, the start point, each corner passed and the end point, with
// two fewer triangles than vertices. A quarter from the bottom passes one corner, so it has 4
// vertices and 2 triangles. A full turn passes four and ends where it began, giving 7 and 5. The
// eighth ends on a corner, which is not added twice.
INSTANTIATE_TEST_SUITE_P(
    Table, RadialFill,
    testing::Values(
        RadialCase{"Empty", 0, O::Bottom, true, 0, 0, 0, 0, 0},
        RadialCase{"QuarterFromBottomClockwise", 0.25f, O::Bottom, true, 4, 2, 0.25f, -90, 180},
        RadialCase{"QuarterFromTopCounterClockwise", 0.25f, O::Top, false, 4, 2, 0.25f, 90, 180},
        RadialCase{"EighthEndsOnACorner", 0.125f, O::Right, true, 3, 1, 0.125f, 0, -45},
        RadialCase{"HalfFromLeft", 0.5f, O::Left, true, 5, 3, 0.5f, 180, 0},
        RadialCase{"Full", 1, O::Bottom, true, 7, 5, 1, -90, -90},
        RadialCase{"AboveOneIsClampedToFull", 1.7f, O::Top, true, 7, 5, 1, 90, 90}),
    [](const auto& info) { return std::string(info.param.Name); });

// The type is left unchanged here, so the clamping belongs to the setter and does not depend on
// the image being filled.
TEST(ImageFill, AmountIsClampedToTheUnitRange) {
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Circle", scene.Root(), {100, 100});
    image->SetFillAmount(-0.3f);
    EXPECT_EQ(image->FillAmount(), 0);
    image->SetFillAmount(2);
    EXPECT_EQ(image->FillAmount(), 1);
}

// The empty Rect stands for the whole texture, as the UVs from 0 to 1 in the sliced test show. The
// 20 pixel borders thus take up a fifth of each side.
std::shared_ptr<Sprite> BorderedSprite(float pixelsPerUnit) {
    auto texture = std::make_shared<Texture>(100, 100, "button");
    return std::make_shared<Sprite>("button", texture, Rect{}, SpriteBorder{20, 20, 20, 20},
                                    pixelsPerUnit);
}

struct SliceCase {
    const char* Name;
    float PixelsPerUnit, Multiplier;
    bool FillCenter;
    float Border;  // expected border width in canvas units
    size_t Quads;
};

class SlicedImage : public testing::TestWithParam<SliceCase> {};

TEST_P(SlicedImage, KeepsBordersAtTheirSizeAndStretchesTheMiddle) {
    const SliceCase& c = GetParam();
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Panel", scene.Root(), {300, 200});
    image->SetSprite(BorderedSprite(c.PixelsPerUnit));
    image->SetType(Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(c.Multiplier);
    image->SetFillCenter(c.FillCenter);
    const Mesh& mesh = image->GetMesh();
    // Stops the test on a wrong count, because the lines below index into the vertices.
    ASSERT_EQ(mesh.Vertices.size(), c.Quads * 4);
    // The lower-left corner cell: from the rect's corner to one border in, UVs to 0.2 / 0.8.
    const UIVertex& lowerLeft = mesh.Vertices[0];
    const UIVertex& innerCorner = mesh.Vertices[2];
    EXPECT_NEAR(lowerLeft.Position.x, -150, 1e-3);
    EXPECT_NEAR(lowerLeft.Position.y, -100, 1e-3);
    EXPECT_NEAR(innerCorner.Position.x, -150 + c.Border, 1e-3);
    EXPECT_NEAR(innerCorner.Position.y, -100 + c.Border, 1e-3);
    // V grows downwards, so the lower edge has V = 1, and one border further up it is 1 - 20 / 100
    // = 0.8.
    EXPECT_NEAR(lowerLeft.UV.x, 0, 1e-5);
    EXPECT_NEAR(lowerLeft.UV.y, 1, 1e-5);
    EXPECT_NEAR(innerCorner.UV.x, 0.2f, 1e-5);
    EXPECT_NEAR(innerCorner.UV.y, 0.8f, 1e-5);
    // The upper-right corner of the last cell is the rect's corner.
    const UIVertex& upperRight = mesh.Vertices[mesh.Vertices.size() - 2];
    EXPECT_NEAR(upperRight.Position.x, 150, 1e-3);
    EXPECT_NEAR(upperRight.Position.y, 100, 1e-3);
    EXPECT_NEAR(upperRight.UV.x, 1, 1e-5);
    EXPECT_NEAR(upperRight.UV.y, 0, 1e-5);
}

// The border in canvas units is 20 * 100 / (pixels per unit * multiplier): 20 at 100, and 10 once
// either factor doubles. A hollow middle drops the centre cell, leaving 8 of the 9 quads.
INSTANTIATE_TEST_SUITE_P(Table, SlicedImage,
                         testing::Values(SliceCase{"OnePixelOneUnit", 100, 1, true, 20, 9},
                                         SliceCase{"DenserSprite", 200, 1, true, 10, 9},
                                         SliceCase{"Multiplier", 100, 2, true, 10, 9},
                                         SliceCase{"HollowMiddle", 100, 1, false, 20, 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SlicedImage, BordersShrinkTogetherInATinyRect) {
    UiTestScene scene;
    Image* image = UiTestScene::MakeImage("Chip", scene.Root(), {30, 100});
    image->SetSprite(BorderedSprite(100));
    image->SetType(Image::Type::Sliced);
    const Mesh& mesh = image->GetMesh();
    // Left and right borders (20 each) share the 30 units: 15 each, no middle column.
    EXPECT_EQ(mesh.Vertices.size(), 6u * 4);
    // The inner corner of the lower-left cell: the rect starts at x = -15, and the reduced border
    // of 15 brings it to 0.
    EXPECT_NEAR(mesh.Vertices[2].Position.x, 0, 1e-3);
}

TEST(SimpleImage, SpriteSetsTextureUVsAndPreferredSize) {
    UiTestScene scene;
    auto texture = std::make_shared<Texture>(256, 128, "atlas");
    auto sprite =
        std::make_shared<Sprite>("ghost", texture, Rect{64, 32, 128, 64}, SpriteBorder{}, 50);
    Image* image = UiTestScene::MakeImage("Ghost", scene.Root(), {100, 100});
    image->SetColor(Color::FromHex(0x3B82F6));
    image->SetSprite(sprite);
    EXPECT_EQ(image->MainTexture(), texture);
    // 64 px high at 50 px per unit follows the same rule and gives 128.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 256);  // 128 px at 50 px per unit
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 128);
    const Mesh& mesh = image->GetMesh();
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    // The sprite's rect starts at 64 of 256 px and 32 of 128 px, so U and V begin at 0.25; it ends
    // at 192 and 96, which gives 0.75.
    EXPECT_NEAR(mesh.Vertices[1].UV.x, 0.25f, 1e-5);  // upper left
    EXPECT_NEAR(mesh.Vertices[1].UV.y, 0.25f, 1e-5);
    EXPECT_NEAR(mesh.Vertices[3].UV.x, 0.75f, 1e-5);  // lower right
    EXPECT_NEAR(mesh.Vertices[3].UV.y, 0.75f, 1e-5);
    EXPECT_EQ(mesh.Vertices[0].Tint, Color::FromHex(0x3B82F6));
    // Without a sprite: the white texture and no size opinion.
    image->SetSprite(nullptr);
    EXPECT_EQ(image->MainTexture(), Texture::White());
    // A negative preferred size means that the image leaves its size to others.
    EXPECT_LT(image->PreferredWidth(), 0);
}

TEST(SimpleImage, PreserveAspectFitsTheSpriteInsideTheRect) {
    UiTestScene scene;
    auto texture = std::make_shared<Texture>(200, 100, "wide");
    Image* image = UiTestScene::MakeImage("Wide", scene.Root(), {100, 100});
    image->SetSprite(std::make_shared<Sprite>("wide", texture));
    image->SetPreserveAspect(true);
    const Mesh& mesh = image->GetMesh();
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    // The 200 x 100 sprite is scaled by 0.5 to fit the width of 100. It becomes 100 x 50 and stays
    // centred, so y runs from -25 to 25.
    EXPECT_NEAR(mesh.Vertices[0].Position.x, -50, 1e-3);
    EXPECT_NEAR(mesh.Vertices[0].Position.y, -25, 1e-3);
    EXPECT_NEAR(mesh.Vertices[2].Position.x, 50, 1e-3);
    EXPECT_NEAR(mesh.Vertices[2].Position.y, 25, 1e-3);
}

}  // namespace

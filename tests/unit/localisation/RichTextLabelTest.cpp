// The rich-text label: colour tokens, icons over reserved squares, links with hit boxes that
// follow the mesh, the icon pool, and the tints of pointer events.
#include <gtest/gtest.h>

#include "engine/image/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "localisation/MultiLanguageTextPic.h"
#include "tests/unit/localisation/L10nWorld.h"

using l10n_test::L10nWorld;
using MultiLanguage::MultiLanguageManager;
using MultiLanguage::MultiLanguageTextPic;

namespace {

// The rectangle is 4 by 4, unlike the font size, so an image that measures 40 must have been sized
// from the text.
std::shared_ptr<engine::Sprite> Coin() {
    return std::make_shared<engine::Sprite>("[coin]", engine::Texture::White(),
                                            engine::Rect{0, 0, 4, 4});
}

// The font size of 40 set here is the one in the expected quad tags and image sizes. The wrapping
// test passes a width of 420 instead of 900 to force a line break inside its link.
MultiLanguageTextPic* MakePic(L10nWorld& world, engine::Vector2 size = {900, 300}) {
    auto* pic = world.Make<MultiLanguageTextPic>("Rich", size);
    pic->SetFontSize(40);
    pic->inspectorIconList.push_back({"[coin]", Coin(), {0, 0}, {1, 1}});
    return pic;
}

// Press and release share one point, so the gesture is a click and not a drag. The step comes last
// so that callers can check the result at once.
void Tap(engine::Vector2 screen, L10nWorld& world) {
    engine::Input::PointerMove(screen);
    engine::Input::PointerDown(screen);
    engine::Input::PointerUp(screen);
    world.Step();
}

}  // namespace

TEST(RichTextLabel, ColourTokenTakesTheWordOfTheCurrentLanguage) {
    L10nWorld world;
    world.UseAssets(
        {{"Languages/en.json", R"({"Red": "red"})"}, {"Languages/de.json", R"({"Red": "rot"})"}});
    // Stored before the manager starts, so that German is the language it starts in.
    world.Prefs().SetString("Language", "de");
    world.StartManager();
    auto* pic = MakePic(world);
    // Neither language file has an entry for Blue, so that token gives its colour tags with no
    // word between them.
    pic->SetText("Tap the ${Red} card, not ${Blue}.");
    EXPECT_EQ(pic->GetOutputText(),
              "Tap the <color=#F65937>rot</color> card, not <color=#51A2FF></color>.");
    // No step runs between the switch and the next check: the output text has to follow the new
    // language at once, without waiting for a frame.
    MultiLanguageManager::SetCurrentLanguage("en");
    EXPECT_EQ(pic->GetOutputText(),
              "Tap the <color=#F65937>red</color> card, not <color=#51A2FF></color>.");
    EXPECT_EQ(pic->GetText(),
              "Tap the ${Red} card, not ${Blue}.");  // the stored text keeps the markup
}

TEST(RichTextLabel, IconNamesBecomeQuadsWithImagesOfTheFontSize) {
    L10nWorld world;
    world.StartManager();
    auto* pic = MakePic(world);
    pic->SetText("a [coin] and [coin]");
    // The first tag starts at unit 2, after "a ". It is 36 units long and " and " adds 5, so the
    // second starts at 2 + 36 + 5 = 43. With four vertices to a unit, the indices are 11 and 175.
    EXPECT_EQ(pic->GetOutputText(),
              "a <quad name=[coin] size=40 width=1 /> and <quad name=[coin] size=40 width=1 />");
    // The last vertex of each tag's first character, counted in UTF-16 units.
    EXPECT_EQ(pic->ImagesVertexIndex(), (std::vector<int>{4 * 2 + 3, 4 * 43 + 3}));
    world.Step(2);  // a mesh build, then the end-of-frame pass that places the images
    ASSERT_EQ(pic->ImagesPool().size(), 2u);
    for (const auto& img : pic->ImagesPool()) {
        ASSERT_TRUE(img);
        EXPECT_EQ(img->GetSprite()->Name(), "[coin]");
        EXPECT_EQ(engine::RectTransform::Of(img.Get())->SizeDelta(), (engine::Vector2{40, 40}));
        EXPECT_TRUE(img->IsEnabled());
    }
    // Each image sits on the centre of its reserved square, and the square draws nothing.
    const engine::Mesh& mesh = pic->GetMesh();
    // For the first icon this is vertex 11, and e - 3 is vertex 8, the first corner of the same
    // character. With corners 8, 10 and 11 at one point, the quad has no area.
    const int e = pic->ImagesVertexIndex()[0];
    EXPECT_EQ(mesh.Vertices[e].Position, mesh.Vertices[e - 3].Position);
    EXPECT_EQ(mesh.Vertices[e - 1].Position, mesh.Vertices[e - 3].Position);
    ASSERT_EQ(pic->Positions().size(), 2u);
    EXPECT_EQ(engine::RectTransform::Of(pic->ImagesPool()[0].Get())->AnchoredPosition(),
              pic->Positions()[0]);
    EXPECT_LT(pic->Positions()[0].x, pic->Positions()[1].x);
}

TEST(RichTextLabel, LinkRecordsCountVerticesInUtf16Units) {
    L10nWorld world;
    world.StartManager();
    auto* pic = MakePic(world);
    pic->SetText("Read <a href=policy>terms</a>.");
    world.Step();
    EXPECT_EQ(pic->GetOutputText(), "Read <color=blue>terms</color>.");
    ASSERT_EQ(pic->HrefInfos().size(), 1u);
    // Counted in the output text: "Read " is 5 units and the colour tag 12, so the word starts at
    // unit 17, vertex 68. Its 5 letters reach up to unit 22, which makes the last vertex 4 * 22 -
    // 1 = 87.
    EXPECT_EQ(pic->HrefInfos()[0].startIndex, 68);
    EXPECT_EQ(pic->HrefInfos()[0].endIndex, 87);
    EXPECT_EQ(pic->HrefInfos()[0].name, "policy");
    // Characters outside the basic plane count twice.
    pic->SetText("👻 <a href=ghost>おばけ</a>");
    world.Step();
    // The new text's record replaces the old one. In the sums below, 3 is the ghost's two units
    // plus a space, and 12 is the colour tag.
    ASSERT_EQ(pic->HrefInfos().size(), 1u);
    EXPECT_EQ(pic->HrefInfos()[0].startIndex, 4 * (3 + 12));
    EXPECT_EQ(pic->HrefInfos()[0].endIndex, 4 * (3 + 12 + 3) - 1);
    EXPECT_EQ(pic->HrefInfos()[0].name, "ghost");
}

TEST(RichTextLabel, WrappedLinkHasTwoBoxesAndEitherTapRaisesItsTarget) {
    L10nWorld world;
    world.StartManager();
    auto* pic = MakePic(world, {420, 400});
    std::vector<std::string> tapped;
    pic->onHrefClick().Subscribe(&tapped,
                                 [&](const std::string& target) { tapped.push_back(target); });
    pic->SetText("By playing you agree to our <a href=privacy>privacy policy and terms</a> today.");
    world.Step(2);
    ASSERT_EQ(pic->HrefInfos().size(), 1u);
    const auto& boxes = pic->HrefInfos()[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // The y axis points up, so the first line's box lies above the second's; the 1 lets the two
    // overlap by less than one unit.
    EXPECT_GT(boxes[0].yMin(), boxes[1].yMax() - 1);  // the second box is on the next line
    auto* rect = engine::RectTransform::Of(pic);
    for (const engine::Rect& box : boxes) {
        Tap(engine::RectTransformUtility::LocalPointToScreen(rect, box.center()), world);
    }
    EXPECT_EQ(tapped, (std::vector<std::string>{"privacy", "privacy"}));
    // Outside every box: the first words of the text.
    const engine::Rect& r = rect->GetRect();
    Tap(engine::RectTransformUtility::LocalPointToScreen(rect, {r.xMin() + 10, r.yMax() - 20}),
        world);
    EXPECT_EQ(tapped.size(), 2u);
}

TEST(RichTextLabel, IconImagesAreReusedAndTheSurplusDestroyedInOnePass) {
    L10nWorld world;
    world.StartManager();
    auto* pic = MakePic(world);
    pic->SetText("[coin] [coin] [coin]");
    world.Step(2);
    ASSERT_EQ(pic->ImagesPool().size(), 3u);
    // The raw pointer serves to compare identity, while the two Refs turn false once their images
    // are destroyed, so the test sees destruction and not just removal from the pool.
    engine::Image* first = pic->ImagesPool()[0].Get();
    engine::Ref<engine::Image> second = pic->ImagesPool()[1], third = pic->ImagesPool()[2];

    pic->SetText("only [coin]");
    world.Step();  // the end-of-frame pass after the change culls and destroys at once
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    ASSERT_EQ(pic->ImagesPool().size(), 1u);
    EXPECT_EQ(pic->ImagesPool()[0].Get(), first);

    pic->SetText("no icons at all");
    world.Step();
    EXPECT_TRUE(pic->ImagesPool().empty());
    EXPECT_EQ(pic->GetGameObject()->GetTransform()->ChildCount(), 0u);
}

TEST(RichTextLabel, UpperCaseLabelConvertsBeforeReadingTheMarkup) {
    L10nWorld world;
    world.StartManager();
    auto preset = std::make_shared<MultiLanguage::FontStylePreset>();
    preset->Default.Font = engine::FontAsset::NotoSans();
    preset->Default.Size = 40;
    // The conversion covers the markup too, so ${RED}, A HREF and [COIN] no longer match the
    // token, the link tag and the icon name, and the output equals the stored text.
    preset->Default.CaseFormat = MultiLanguage::CaseFormat::UpperCase;
    auto* pic = MakePic(world);
    pic->SetFontStylePreset(preset);
    pic->ApplyFontStylePreset(false);
    pic->SetText("${Red} <a href=x>go</a> [coin]");
    EXPECT_EQ(pic->GetText(), "${RED} <A HREF=X>GO</A> [COIN]");
    EXPECT_EQ(pic->GetOutputText(), "${RED} <A HREF=X>GO</A> [COIN]");
}

TEST(RichTextLabel, PointerTintsTheIconsWithTheButtonsColours) {
    L10nWorld world;
    world.StartManager();
    auto* pic = MakePic(world);
    auto* button = pic->GetGameObject()->AddComponent<engine::Button>();
    engine::ColorBlock colors;
    colors.Normal = engine::Color::FromHex(0x112233);
    colors.Highlighted = engine::Color::FromHex(0xFFD627);
    button->SetColors(colors);
    pic->SetText("[coin] [coin]");
    world.Step(2);
    ASSERT_EQ(pic->ImagesPool().size(), 2u);
    engine::PointerEventData e;
    pic->OnPointerEnter(e);
    for (const auto& img : pic->ImagesPool()) EXPECT_EQ(img->GetColor(), colors.Highlighted);
    pic->OnPointerExit(e);
    for (const auto& img : pic->ImagesPool()) EXPECT_EQ(img->GetColor(), colors.Normal);

    // Without a button, leaving tints the icons with the label's colour.
    auto* plain = MakePic(world);
    plain->SetColor(engine::Color::FromHex(0x6B7090));
    plain->SetText("[coin]");
    world.Step(2);
    ASSERT_EQ(plain->ImagesPool().size(), 1u);
    plain->OnPointerEnter(e);
    plain->OnPointerExit(e);
    EXPECT_EQ(plain->ImagesPool()[0]->GetColor(), engine::Color::FromHex(0x6B7090));
}

// A headless picture of one label per language, each in its own typography, with wrapped
// paragraphs in Japanese and German. The PNG stays in the build folder for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/SpriteLoader.h"
#include "engine/json/Json.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Image.h"
#include "localisation/FontStylePreset.h"
#include "localisation/Languages.h"
#include "localisation/MultiLanguageText.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/localisation/L10nWorld.h"

using l10n_test::L10nWorld;
using MultiLanguage::MultiLanguageText;

namespace {

// Reads one entry straight from a language's source file, because the manager's dictionary holds
// the current language while the picture needs twelve at once. A file that does not parse gives an
// empty string.
std::string Text(const std::string& code, const char* key) {
    const auto file = std::filesystem::path(GP_SOURCE_DIR) / "assets/Languages" / (code + ".json");
    const auto d = engine::json::Parse(testing_support::TempFolder::ReadFile(file));
    std::string text;
    if (d) engine::json::ReadString(*d, key, text);
    return text;
}

}  // namespace

TEST(LanguageScreenshot, EveryLanguageInItsOwnTypographyWithWrappedParagraphs) {
    L10nWorld world;
    world.StartManager();
    engine::Transform* canvas = world.Canvas();
    engine::GameObject* page =
        engine::GameObject::CreateWith<engine::RectTransform>("Page", canvas);
    static_cast<engine::RectTransform*>(page->GetTransform())->StretchToParent();
    // A white page behind the labels lets the ink count below tell text from background by
    // brightness.
    page->AddComponent<engine::Image>()->SetColor(engine::Color::FromHex(0xFFFFFF));

    const auto languages = MultiLanguage::Languages::Load();
    const auto body = MultiLanguage::FontStylePreset::Load("Body");
    const auto heading = MultiLanguage::FontStylePreset::Load("Button");
    ASSERT_EQ(languages->LanguageList.size(), 12u);
    // Distance from the top of the page to the next label. Ten labels of 100 and two of 320, each
    // followed by a gap of 14, bring it from 20 to 1828, which fits the screen height of 1920.
    // More languages or taller labels could run off the page.
    float top = 20;
    std::vector<std::pair<std::string, engine::Rect>> bands;
    for (const auto& language : languages->LanguageList) {
        const std::string& code = language.LanguageCode;
        const bool paragraph = code == "ja" || code == "de";
        const float height = paragraph ? 320 : 100;
        engine::GameObject* go =
            engine::GameObject::CreateWith<engine::RectTransform>(code, page->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        // Anchor and pivot both sit at the top left corner and y grows upwards, so moving down the
        // page takes a negative offset.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition({40, -top});
        rt->SetSizeDelta({1000, height});
        auto* label = go->AddComponent<MultiLanguageText>();
        // Cuts the label off from the current language's typography. SetFontCharacteristics then
        // picks the preset entry by the code passed in.
        label->NeedToChangeFont = false;
        label->SetColor(engine::Color::FromHex(0x1F2340));
        label->SetFontStylePreset(paragraph ? body : heading);
        label->SetFontCharacteristics(code, false);
        std::string text = language.LanguageString + " · " +
                           Text(code, paragraph ? "How To Play" : "Choose Language");
        // The colour token in the language's own word (the rich-text label would use the current
        // one).
        if (const size_t at = text.find("${Green}"); at != std::string::npos)
            text.replace(at, 8, "<color=#20D98E>" + Text(code, "Green") + "</color>");
        label->SetText(text);
        // The band repeats the label's rectangle measured downwards from the top, as the pixel
        // rows of the picture are.
        bands.emplace_back(code, engine::Rect{40, top, 1000, height});
        top += height + 14;
    }
    world.Step(3);
    const auto path = std::filesystem::path(GP_BINARY_DIR) / "languages.png";
    ASSERT_TRUE(engine::SoftwareTarget::CaptureScene(world.GetScene(), path.string()))
        << world.Log().All();
    auto shot = engine::SpriteLoader::LoadTexture(path.string());
    ASSERT_NE(shot, nullptr);
    // Bands are used as pixel positions without scaling, which holds only if the picture is as
    // wide as the 1080 units of the screen.
    ASSERT_EQ(shot->Width(), 1080);
    // Ink in every band: each language's glyphs were found and drawn.
    auto inkRows = [&](const engine::Rect& band) {
        int rows = 0;
        for (int y = static_cast<int>(band.y); y < static_cast<int>(band.y + band.height); ++y) {
            int ink = 0;
            // Samples every second column across the label, 500 in all. The dark text has a red
            // value of 0x1F, about 0.12, and the green word 0x20, about 0.13, so both count as ink
            // against white at 1.
            for (int x = 40; x < 1040; x += 2) ink += shot->GetPixel(x, y).r < 0.5f ? 1 : 0;
            // A row needs at least four dark samples, so a stray pixel or two does not make it
            // count.
            rows += ink > 3 ? 1 : 0;
        }
        return rows;
    };
    for (const auto& [code, band] : bands) {
        SCOPED_TRACE(code);
        const int rows = inkRows(band);
        EXPECT_GT(rows, 20);
        // The paragraphs wrap: ink on at least three lines' worth of rows.
        if (band.height > 200) {
            EXPECT_GT(rows, 90);
        }
    }
    EXPECT_FALSE(world.Log().Contains("Cannot open font")) << world.Log().All();
}

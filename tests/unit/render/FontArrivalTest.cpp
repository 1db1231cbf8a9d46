// Fonts that arrive after start: a label waits for a missing face without drawing its
// characters, the face is asked for once, and the label lays its text out with the face when
// the file has come. The folder is laid out as the web build's; the late file is a link to
// the system's collection made in the middle of the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/FontArrival.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "localisation/MultiLanguageManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/unit/localisation/L10nWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path CJK_COLLECTION = FontAsset::CJK_REGULAR;

// A font folder in the web's layout with what the web preloads but the CJK faces (the Latin
// faces and the emoji), used while the object lives.
class WebFontFolder {
public:
    WebFontFolder() : _previousFolder(FontAsset::FontFolder()) {
        for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            const std::string name = std::string("NotoSans-") + style + ".ttf";
            fs::create_symlink(fs::path(FontAsset::NOTO_DIR) / name, _folder / name);
        }
        fs::create_symlink(FontAsset::EMOJI, _folder / "NotoColorEmoji.ttf");
        FontAsset::UseFontFolder(_folder.Path().string());
        _previousFallback = FontLibrary::Instance().CjkFallbackFace();
        FontLibrary::Instance().SetFontFetcher(
            [this](const std::string& file) { Requests.push_back(file); });
    }
    ~WebFontFolder() {
        FontLibrary::Instance().SetFontFetcher(nullptr);
        FontLibrary::Instance().SetCjkFallbackFace(_previousFallback);
        FontAsset::UseFontFolder(_previousFolder);
    }
    // The file shows up, as the page's fetch writes it.
    void Arrive(const std::string& name) const {
        fs::create_symlink(CJK_COLLECTION, _folder / name);
    }
    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }

    std::vector<std::string> Requests;

private:
    testing_support::TempFolder _folder;
    std::string _previousFolder;
    int _previousFallback = 0;
};

Text* MakeLabel(const std::string& value, const FontAsset& font, const char* name = "Label") {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* go = GameObject::CreateWith<RectTransform>(name, canvasObject->GetTransform());
    static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({900, 200});
    Text* text = go->AddComponent<Text>();
    text->SetFont(font);
    text->SetFontSize(40);
    text->SetText(value);
    return text;
}

// Quads of the mesh that cover some area: the characters actually drawn.
int DrawnQuads(const Mesh& m) {
    int n = 0;
    for (size_t q = 0; q + 3 < m.Vertices.size(); q += 4) {
        const auto& v = m.Vertices;
        const float area = std::fabs((v[q + 1].Position.x - v[q].Position.x) *
                                     (v[q].Position.y - v[q + 3].Position.y));
        n += area > 1.0f ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(FontArrival, AMissingFaceIsAskedForOnceAndTheLabelsLayOutWhenItArrives) {
    testing_support::TestWorld world;
    WebFontFolder fonts;
    FontLibrary::Instance().SetCjkFallbackFace(0);  // the player chose Japanese
    const FontAsset ja = FontAsset::NotoSansCjk(0);
    ASSERT_EQ(ja.File, fonts.PathOf("NotoSansCJK-Regular-0.otf"));

    Text* label = MakeLabel("AB日本語", ja);
    Text* hidden = MakeLabel("日本語日本語", ja, "Hidden");
    const float hiddenWidthBefore = hidden->PreferredWidth();
    hidden->GetGameObject()->SetActive(false);
    world.Step(3);

    // Waiting: the Latin letters are drawn with Noto Sans, the Han characters not at all.
    EXPECT_EQ(DrawnQuads(label->GetMesh()), 2);
    EXPECT_TRUE(FontLibrary::Instance().IsWaitingFor(ja.File));
    EXPECT_EQ(fonts.Requests, std::vector<std::string>{ja.File});
    EXPECT_EQ(world.Log().Count("is not here yet"), 1) << world.Log().All();
    const float widthBefore = label->PreferredWidth();

    fonts.Arrive("NotoSansCJK-Regular-0.otf");
    FontFileArrived(ja.File);
    EXPECT_TRUE(label->IsVerticesDirty());
    world.Step();

    EXPECT_EQ(DrawnQuads(label->GetMesh()), 5);
    EXPECT_GT(label->PreferredWidth(), widthBefore + 60);
    EXPECT_FALSE(FontLibrary::Instance().IsWaitingFor(ja.File));
    // A label that was not shown measures with the face when it is shown again.
    hidden->GetGameObject()->SetActive(true);
    world.Step();
    EXPECT_GT(hidden->PreferredWidth(), hiddenWidthBefore + 120);
    EXPECT_EQ(DrawnQuads(hidden->GetMesh()), 6);
    EXPECT_EQ(fonts.Requests.size(), 1u);
    EXPECT_EQ(world.Log().Count("is not here yet"), 1);
}

TEST(FontArrival, OnlyTheChosenLanguagesFaceIsFetchedAndTheNamesFaceStandsInMeanwhile) {
    testing_support::TestWorld world;
    WebFontFolder fonts;
    fonts.Arrive("NotoSansCJK-Names.otf");
    FontLibrary::Instance().SetCjkFallbackFace(0);
    // The language list: each name in its own language's face, none of which is here.
    Text* korean = MakeLabel("한국어", FontAsset::NotoSansCjk(1));
    Text* chinese = MakeLabel("繁體中文", FontAsset::NotoSansCjk(3));
    Text* japanese = MakeLabel("日本語", FontAsset::NotoSansCjk(0));
    world.Step(2);

    EXPECT_EQ(DrawnQuads(korean->GetMesh()), 3);
    EXPECT_EQ(DrawnQuads(chinese->GetMesh()), 4);
    EXPECT_EQ(DrawnQuads(japanese->GetMesh()), 3);
    // Japanese is the chosen language: its face alone is asked for.
    EXPECT_EQ(fonts.Requests, std::vector<std::string>{FontAsset::NotoSansCjk(0).File});

    // An arrival of a file nobody waited for changes nothing.
    EXPECT_FALSE(FontLibrary::Instance().FileArrived(fonts.PathOf("Unknown.otf")));
}

// A language chosen before its face is here (offline on the web) keeps the labels readable: the
// texts shown stay until both of its files have come, then the language's own texts replace
// them. Also at start, where English stands in.
TEST(FontArrival, ALanguageWaitsForItsFaceWithTheShownTextsInsteadOfBlankLabels) {
    using MultiLanguage::MultiLanguageManager;
    struct Case {
        const char* Name;
        bool AtStart;  // the system's language, not a choice made in play
    };
    for (const Case c : {Case{"chosen in play", false}, Case{"the system's at start", true}}) {
        SCOPED_TRACE(c.Name);
        l10n_test::L10nWorld world;
        world.UseAssets({{"Languages/en.json", R"({"Play": "Play"})"},
                         {"Languages/ja.json", R"({"Play": "遊ぶ"})"}});
        WebFontFolder fonts;
        world.Device().SetSystemLanguage(c.AtStart ? engine::SystemLanguage::Japanese
                                                   : engine::SystemLanguage::English);
        world.StartManager();
        if (!c.AtStart) MultiLanguageManager::SetCurrentLanguage("ja");
        const auto word = [] {
            std::string text;
            MultiLanguageManager::GetTranslateString("Play", text);
            return text;
        };
        const FontAsset ja = FontAsset::NotoSansCjk(0);

        EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "ja");
        EXPECT_EQ(word(), "Play");
        EXPECT_TRUE(MultiLanguageManager::WaitingForFace());
        EXPECT_EQ(fonts.Requests, (std::vector<std::string>{ja.File, ja.BoldFile}));

        fonts.Arrive("NotoSansCJK-Regular-0.otf");
        FontFileArrived(ja.File);
        EXPECT_EQ(word(), "Play") << "the bold face is still on its way";

        fonts.Arrive("NotoSansCJK-Bold-0.otf");
        FontFileArrived(ja.BoldFile);
        EXPECT_EQ(word(), "遊ぶ");
        EXPECT_FALSE(MultiLanguageManager::WaitingForFace());
    }
}

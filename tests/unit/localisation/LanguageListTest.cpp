// The language list: one button per language in list order, each in its own typography, the
// current one marked; a tap chooses the language and goes back to the settings.
#include <gtest/gtest.h>

#include "app/scene/Gallery.h"
#include "app/scene/LanguageList.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/UiDriver.h"
#include "localisation/LanguageButton.h"
#include "localisation/MultiLanguageTextPic.h"
#include "shell/GameManager.h"
#include "tests/unit/localisation/L10nWorld.h"

using l10n_test::L10nWorld;
using MultiLanguage::MultiLanguageManager;

namespace {

struct ListScene {
    // World is declared first and so outlives the plain pointers below it. They point at objects
    // in its scene and own nothing.
    L10nWorld World;
    engine::GameObject* Panel = nullptr;
    engine::Transform* Container = nullptr;

    explicit ListScene(const char* current) {
        // The stored choice has to be in place before StartManager, because detection and the
        // first load run inside that call.
        World.Prefs().SetString("Language", current);
        World.StartManager();
        // The game state is static, so whatever an earlier test left there is cleared before the
        // list is built.
        GameManager::ResetState();
        Panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", World.Canvas());
        static_cast<engine::RectTransform*>(Panel->GetTransform())->SetSizeDelta({1000, 1200});
        // The panel is switched off before the list is built under it. Each test turns it on
        // itself, so it decides when the list comes to life.
        Panel->SetActive(false);
        // Something the scene placed in the container before the buttons: a heading.
        app::BuildLanguageList(Panel->GetTransform());
        Container = Panel->GetTransform()->Find("LanguageList/Languages");
    }

    // Looks at the container's direct children in child order and skips those without a
    // LanguageButton. The pointers stay owned by the scene, so they are good only while it lives.
    std::vector<LanguageButton*> Buttons() const {
        std::vector<LanguageButton*> out;
        for (size_t i = 0; i < Container->ChildCount(); ++i) {
            if (auto* b = Container->GetChild(i)->GetGameObject()->GetComponent<LanguageButton>())
                out.push_back(b);
        }
        return out;
    }
};

}  // namespace

// Wires up a LanguagesManager by hand, without the BuildLanguageList call that ListScene uses, so
// that the container can hold a heading before the buttons exist.
TEST(LanguageList, TwelveButtonsInListOrderThenWhatWasFirst) {
    L10nWorld world;
    world.StartManager();
    engine::GameObject* holder =
        engine::GameObject::CreateWith<engine::RectTransform>("List", world.Canvas());
    // The holder stays inactive while the component's three fields are filled in. Activating it
    // first would bring the manager up without its container, list and template.
    holder->SetActive(false);
    engine::GameObject* heading =
        engine::GameObject::CreateWith<engine::RectTransform>("Heading", holder->GetTransform());
    auto* manager = holder->AddComponent<LanguagesManager>();
    manager->_languages = holder->GetTransform();
    manager->_languagesList = MultiLanguage::Languages::Load();
    // The template is a function rather than an object to copy: it receives the parent and returns
    // a new button built under it.
    manager->_languageButtonTemplate = [](engine::Transform* under) {
        return app::BuildLanguageButton(under);
    };
    holder->SetActive(true);
    engine::Transform* t = holder->GetTransform();
    // Twelve buttons and the heading make 13 children. This assertion also guards the GetChild
    // calls below, which go up to index 12.
    ASSERT_EQ(t->ChildCount(), 13u);
    const auto& list = manager->_languagesList->LanguageList;
    for (size_t i = 0; i < 12; ++i) {
        auto* button = t->GetChild(i)->GetGameObject()->GetComponent<LanguageButton>();
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->LanguageCode(), list[i].LanguageCode);
        EXPECT_EQ(button->_languageText->GetText(), list[i].LanguageString);
    }
    // The heading was child 0 before activation. The buttons take places 0 to 11, which pushes it
    // to 12.
    EXPECT_EQ(t->GetChild(12)->GetGameObject(), heading);
}

TEST(LanguageList, MarksOnlyTheCurrentLanguage) {
    ListScene scene("de");
    scene.Panel->SetActive(true);
    const auto buttons = scene.Buttons();
    // Without this check an empty list would pass, as the loop below would have nothing to test.
    ASSERT_EQ(buttons.size(), 12u);
    for (LanguageButton* b : buttons) {
        SCOPED_TRACE(b->LanguageCode());
        // With "de" stored, the German button must have its mark enabled and its active colour,
        // and the other eleven the opposite. Comparing with the flag tests both sides in one pass.
        const bool german = b->LanguageCode() == "de";
        EXPECT_EQ(b->_languageImage->IsEnabled(), german);
        EXPECT_EQ(b->_languageText->GetColor(), german ? b->_activeColor : b->_notActiveColor);
        // Every name reads as body text on its tile, the current one or not.
        const auto* face = b->GetGameObject()->GetComponent<engine::Image>();
        ASSERT_NE(face, nullptr);
        // The ratio is taken between the text colour and the tile's own image colour, so changing
        // either one, or the active and inactive colours, can break this.
        EXPECT_GE(app::theme::ContrastRatio(b->_languageText->GetColor(), face->GetColor()), 4.5f);
    }
}

TEST(LanguageList, TappingJapaneseChoosesItAndReturnsToTheSettings) {
    ListScene scene("de");
    scene.Panel->SetActive(true);
    scene.World.Step(2);  // laid out
    // The game passes through Settings on its way to Languages, so the state expected after the
    // tap differs from the one the tap starts in.
    GameManager::SetGameState(GameState::Settings);
    GameManager::SetGameState(GameState::Languages);
    LanguageButton* japanese = nullptr;
    for (LanguageButton* b : scene.Buttons()) {
        if (b->LanguageCode() == "ja") japanese = b;
    }
    ASSERT_NE(japanese, nullptr);
    // The click below finds its target by path, while the pointer was found by language code. This
    // proves that both mean the same button, and that a button's object is named after its code.
    ASSERT_EQ(japanese->GetGameObject()->GetPath(), "Canvas/Panel/LanguageList/Languages/ja");
    ASSERT_TRUE(
        engine::UiDriver::Click(scene.World.GetScene(), "Canvas/Panel/LanguageList/Languages/ja"))
        << scene.World.Log().All();
    // The results are read one step after the click: the saved preference, the manager's language,
    // the loaded dictionary, the marks and the game state must then all agree on the tap.
    scene.World.Step();
    EXPECT_EQ(scene.World.Prefs().GetString("Language"), "ja");
    EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "ja");
    EXPECT_EQ(MultiLanguageManager::Dictionary.at("Settings"), "設定");
    for (LanguageButton* b : scene.Buttons())
        EXPECT_EQ(b->_languageImage->IsEnabled(), b == japanese);
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);

    // The same language again: no reload, and still back to the settings.
    GameManager::SetGameState(GameState::Languages);
    // Calls the button's handler directly instead of clicking. Japanese is already current here,
    // so going back must not depend on the language having changed.
    japanese->SetLanguage();
    EXPECT_EQ(GameManager::GetGameState(), GameState::Settings);
    GameManager::ResetState();
}

// The current language passes through three CJK languages and Russian and ends on English again. A
// button that followed the current language would lose its own font or language tag on the way.
TEST(LanguageList, EachButtonKeepsItsOwnNameAndTypographyThroughLanguageChanges) {
    ListScene scene("en");
    scene.Panel->SetActive(true);
    for (const char* code : {"ja", "ru", "zh-cn", "ko", "en"})
        MultiLanguageManager::SetCurrentLanguage(code);
    for (LanguageButton* b : scene.Buttons()) {
        SCOPED_TRACE(b->LanguageCode());
        // Face numbers start at 0, so the test is for 0 or more: Japanese is face 0 and must get
        // the CJK font, while a negative result means plain Noto Sans.
        const int face = engine::FontAsset::CjkFaceForLanguage(b->LanguageCode());
        EXPECT_EQ(b->_languageText->GetFont(),
                  face >= 0 ? engine::FontAsset::NotoSansCjk(face) : engine::FontAsset::NotoSans());
        EXPECT_EQ(b->_languageText->GetLanguage(), b->LanguageCode());
    }
    // With an empty container the first button (English) moves to the end.
    EXPECT_EQ(scene.Buttons().back()->LanguageCode(), "en");
    EXPECT_EQ(scene.Container->Find("ja")
                  ->GetGameObject()
                  ->GetComponent<LanguageButton>()
                  ->_languageText->GetText(),
              "日本語");
}

// The default entry asks for capitals and the French entry sets no case rule. The name is
// therefore written while the upper-case rule holds, and the French entry takes over afterwards:
// the text stays "FRANÇAIS" although the label's rule ends as Normal.
TEST(LanguageList, NameWrittenUnderAnUpperCaseRuleStaysInCapitals) {
    L10nWorld world;
    world.StartManager();
    auto upper = std::make_shared<MultiLanguage::FontStylePreset>();
    upper->Default.Font = engine::FontAsset::NotoSans();
    upper->Default.CaseFormat = MultiLanguage::CaseFormat::UpperCase;
    MultiLanguage::AlternativeLanguageFontPreset fr;
    fr.Language = "fr";
    fr.Font = engine::FontAsset::NotoSans();
    upper->Alternatives.push_back(fr);
    engine::GameObject* go = app::BuildLanguageButton(world.Canvas());
    auto* button = go->GetComponent<LanguageButton>();
    button->_languageText->SetFontStylePreset(upper);
    // Applying the preset puts the upper-case rule in force. It has to come before SetLanguage,
    // which writes the name.
    button->_languageText->ApplyFontStylePreset(false);
    button->SetLanguage(MultiLanguage::Language{"fr", "Français"});
    EXPECT_EQ(button->_languageText->GetText(), "FRANÇAIS");
    EXPECT_EQ(button->_languageText->GetCaseFormat(), MultiLanguage::CaseFormat::Normal);
}

TEST(LanguageList, TheGalleryListSwitchesTheLanguageOfThePage) {
    L10nWorld world;
    engine::GameObject* gallery = app::BuildGallery();
    // The page needs its layout before a click can land on a button.
    world.Step(2);
    const std::string list = "Gallery/Page/Languages/LanguageArea/LanguageList/Languages/";
    ASSERT_TRUE(engine::UiDriver::Click(world.GetScene(), list + "fr")) << world.Log().All();
    world.Step(2);
    auto* heading = gallery->GetTransform()
                        ->Find("Page/Languages/LanguagesHeading")
                        ->GetGameObject()
                        ->GetComponent<MultiLanguage::MultiLanguageText>();
    EXPECT_EQ(heading->GetText(), "Choisis une langue");
    auto* rich = gallery->GetTransform()
                     ->Find("Page/RichText/Rich")
                     ->GetGameObject()
                     ->GetComponent<MultiLanguage::MultiLanguageTextPic>();
    // The sentence holds a colour token whose word is translated too, so the French word must
    // appear inside the colour tag in the final output.
    EXPECT_NE(rich->OutputText().find("<color=#F65937>rouge</color>"), std::string::npos)
        << rich->OutputText();
    ASSERT_EQ(rich->ImagesPool().size(), 1u);
    EXPECT_EQ(rich->ImagesPool()[0]->GetSprite()->Name(), "[coin]");
    GameManager::ResetState();
}

TEST(LanguageList, LabelsAndButtonsLeaveNoSubscriptionBehind) {
    // The event is static and outlives any world, so the count is taken before the first scene
    // exists and compared after that scene is gone.
    const size_t before = MultiLanguageManager::OnLanguageChange.Count();
    {
        ListScene scene("ko");
        scene.Panel->SetActive(true);
        app::BuildGallery();
        scene.World.Step(2);
        // Shows that the scene really did subscribe. Otherwise the equal count after the block
        // would prove nothing.
        EXPECT_GT(MultiLanguageManager::OnLanguageChange.Count(), before + 24);
    }
    EXPECT_EQ(MultiLanguageManager::OnLanguageChange.Count(), before);
    // A second scene fires the event for real: a handler left over from the first would be called
    // on a destroyed object.
    ListScene next("ko");
    MultiLanguageManager::SetCurrentLanguage("de");  // the change calls nothing destroyed
    EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "de");
}

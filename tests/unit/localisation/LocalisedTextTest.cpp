// The localised label: case rules by language, when it announces a new text, and which font
// preset entry applies in which language.
#include <gtest/gtest.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextCase.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "localisation/MultiLanguageLayoutElement.h"
#include "localisation/MultiLanguageText.h"
#include "tests/unit/localisation/L10nWorld.h"

using l10n_test::L10nWorld;
using MultiLanguage::CaseFormat;
using MultiLanguage::FontStylePreset;
using MultiLanguage::MultiLanguageManager;
using MultiLanguage::MultiLanguageText;
using MultiLanguage::TextCase;

namespace {

// Builds a preset with a default entry and, if asked, a Japanese one that differs from it in font,
// style, size and line spacing. A test can then tell from any of these values which entry was
// applied. The case rule is set on the default entry alone.
std::shared_ptr<const FontStylePreset> Preset(CaseFormat defaultCase, bool withJapanese = true) {
    auto p = std::make_shared<FontStylePreset>();
    p->FontStyleName = "Test";
    p->Default.Font = engine::FontAsset::NotoSans();
    p->Default.Size = 50;
    p->Default.LineSpacing = 1.1f;
    p->Default.CaseFormat = defaultCase;
    if (withJapanese) {
        MultiLanguage::AlternativeLanguageFontPreset ja;
        ja.Language = "ja";
        ja.Font = engine::FontAsset::NotoSansCjk(0);
        ja.FontStyle = engine::FontStyle::Bold;
        ja.Size = 44;
        ja.LineSpacing = 1.3f;
        p->Alternatives.push_back(ja);
    }
    return p;
}

// Counts how often an event calls it. It is subscribed by address, so it has to stay in place
// while the event can still fire.
struct Counter {
    int Count = 0;
    void Hear() { ++Count; }
};

}  // namespace

// The table covers results that a plain letter-by-letter ASCII change would miss: German ß grows
// into SS, Turkish i becomes a dotted capital, Vietnamese and Cyrillic letters keep their marks,
// and scripts without case pass through. Markup gets no special treatment, so <b> turns into <B>.
TEST(TextCase, FollowsTheRulesOfEachLanguage) {
    struct Case {
        const char* Language;
        CaseFormat Format;
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {"de", CaseFormat::UpperCase, "Straße schließen", "STRASSE SCHLIESSEN"},
        {"ru", CaseFormat::UpperCase, "Новая игра, ёлка", "НОВАЯ ИГРА, ЁЛКА"},
        {"ru", CaseFormat::LowerCare, "ИГРА ОКОНЧЕНА", "игра окончена"},
        {"vi", CaseFormat::UpperCase, "Tiếng Việt, kỷ lục mới", "TIẾNG VIỆT, KỶ LỤC MỚI"},
        {"vi", CaseFormat::LowerCare, "ĐÃ XONG BÀN", "đã xong bàn"},
        {"fr", CaseFormat::UpperCase, "Réglages à l’œil", "RÉGLAGES À L’ŒIL"},
        {"ja", CaseFormat::UpperCase, "おばけペア ABC", "おばけペア ABC"},
        {"zh-cn", CaseFormat::UpperCase, "幽灵配对", "幽灵配对"},
        {"ko", CaseFormat::UpperCase, "유령 짝 맞추기", "유령 짝 맞추기"},
        {"en", CaseFormat::UpperCase, "Play <b>now</b>", "PLAY <B>NOW</B>"},
        {"en", CaseFormat::Normal, "MiXeD", "MiXeD"},
        {"tr", CaseFormat::UpperCase, "istanbul", "İSTANBUL"},
    };
    for (const Case& c : cases) {
        // Puts the language and input into the failure message, since the rows share one
        // assertion.
        SCOPED_TRACE(std::string(c.Language) + ": " + c.In);
        EXPECT_EQ(TextCase::Apply(c.In, c.Format, c.Language), c.Out);
    }
}

TEST(LocalisedText, UpperCaseLabelShowsCapitalsAndAnnouncesEveryTranslation) {
    L10nWorld world;
    // The folder has to be in place before StartManager, which does the first load. French leaves
    // out "Other" on purpose, for the missing-id checks at the end.
    world.UseAssets({{"Languages/en.json", R"({"Play": "Play", "Other": "Other"})"},
                     {"Languages/fr.json", R"({"Play": "Jouer"})"}});
    // Made before the first dictionary, as the scene's labels are.
    auto* label = world.Make<MultiLanguageText>("Label");
    Counter heard;
    label->OnTextChanged.Subscribe(&heard, &Counter::Hear);
    label->SetFontStylePreset(Preset(CaseFormat::UpperCase));
    label->ApplyFontStylePreset(false);
    label->SetTranslateId("Play");  // nothing to translate with yet
    // With no dictionary loaded, setting an id leaves the text empty. The count of 1 after
    // StartManager shows that nothing was announced for it either.
    EXPECT_EQ(label->GetText(), "");
    // The first load reaches a label that already existed: its stored id is translated, put into
    // capitals and announced once.
    world.StartManager();
    EXPECT_EQ(label->GetText(), "PLAY");
    EXPECT_EQ(heard.Count, 1);
    MultiLanguageManager::SetCurrentLanguage("fr");
    EXPECT_EQ(label->GetText(), "JOUER");
    EXPECT_EQ(heard.Count, 2);
    MultiLanguageManager::SetCurrentLanguage("en");
    EXPECT_EQ(label->GetText(), "PLAY");
    EXPECT_EQ(heard.Count, 3);
    // The incoming Play never equals the stored PLAY, so each translation announces again.
    label->SetText("Play");
    EXPECT_EQ(heard.Count, 4);
    // This matches the stored text exactly, so the write is dropped and the count stays at 4. The
    // comparison uses the incoming text before the case rule is applied.
    label->SetText("PLAY");
    EXPECT_EQ(heard.Count, 4);
    // A new id translates at once.
    label->SetTranslateId("Other");
    EXPECT_EQ(label->GetText(), "OTHER");
    // An id missing in the new language keeps the text, but the typography still changes.
    label->SetTranslateId("Play");
    MultiLanguageManager::SetCurrentLanguage("fr");
    EXPECT_EQ(label->GetText(), "JOUER");
    // French has no "Other", so the new id finds nothing and the label goes on showing the
    // translation of the previous one.
    label->SetTranslateId("Other");
    EXPECT_EQ(label->GetText(), "JOUER");
}

TEST(LocalisedText, EmptyAndRepeatedWritesDoNotAnnounce) {
    L10nWorld world;
    world.StartManager();
    // The label sits in a column, so a layout mark queues the column.
    auto* column = world.Make<engine::VerticalLayoutGroup>("Column", {900, 600});
    auto* label = world.Make<MultiLanguageText>("Label", {900, 100}, column->GetTransform());
    label->GetGameObject()->AddComponent<UITemplate::MultiLanguageLayoutElement>();
    // Counted before the test adds its own subscriber, which brings the number to three.
    EXPECT_EQ(label->OnTextChanged.Count(), 2u);  // the initial callback and the element
    Counter heard;
    label->OnTextChanged.Subscribe(&heard, &Counter::Hear);
    label->SetText("120");
    EXPECT_EQ(heard.Count, 1);
    // The step works off the layout queued by "120". Only then does an empty queue after the next
    // write say something about that write.
    world.Step();
    ASSERT_FALSE(engine::LayoutRebuilder::HasQueued());
    // Clearing the text takes a quieter path: the mesh is marked for rebuilding, but listeners are
    // not called and no layout is queued.
    label->SetText("");
    EXPECT_EQ(label->GetText(), "");
    EXPECT_TRUE(label->IsVerticesDirty());
    EXPECT_EQ(heard.Count, 1);
    EXPECT_FALSE(engine::LayoutRebuilder::HasQueued());
    label->SetText("");
    EXPECT_EQ(heard.Count, 1);

    label->SetFontStylePreset(Preset(CaseFormat::LowerCare));
    label->ApplyFontStylePreset(false);
    // "hello" is lower case already, so the stored text equals the incoming one and the second
    // write is dropped. The count goes from 1 to 2, not 3.
    label->SetText("hello");
    label->SetText("hello");
    EXPECT_EQ(heard.Count, 2);
    // Empties the layout queue again, so that the check below can be put down to "bonjour" alone.
    world.Step();
    label->SetText("bonjour");
    EXPECT_TRUE(engine::LayoutRebuilder::HasQueued());
    // Deactivated, the element stops following the label.
    label->GetGameObject()->SetActive(false);
    // Three subscribers less the layout element leaves two. The counter is still there because
    // deactivating the label removes just the element's own subscription.
    EXPECT_EQ(label->OnTextChanged.Count(), 2u);  // the initial callback and the counter
}

// The order of languages matters: Japanese, away, Japanese again, away again. Going back to the
// default entry must restore its font, size, style and spacing, so nothing of the Japanese entry
// may linger.
TEST(LocalisedText, PicksThePresetEntryOfTheCurrentLanguage) {
    L10nWorld world;
    world.StartManager();
    auto* label = world.Make<MultiLanguageText>("Label");
    label->SetFontStylePreset(Preset(CaseFormat::Normal));
    struct Case {
        const char* Language;
        engine::FontAsset Font;
        int Size;
        engine::FontStyle Style;
        float Spacing;
    };
    const Case cases[] = {
        {"ja", engine::FontAsset::NotoSansCjk(0), 44, engine::FontStyle::Bold, 1.3f},
        {"ko", engine::FontAsset::NotoSans(), 50, engine::FontStyle::Normal, 1.1f},
        {"ja", engine::FontAsset::NotoSansCjk(0), 44, engine::FontStyle::Bold, 1.3f},
        {"de", engine::FontAsset::NotoSans(), 50, engine::FontStyle::Normal, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        MultiLanguageManager::SetCurrentLanguage(c.Language);
        EXPECT_EQ(label->GetFont(), c.Font);
        EXPECT_EQ(label->GetFontSize(), c.Size);
        EXPECT_EQ(label->GetFontStyle(), c.Style);
        EXPECT_FLOAT_EQ(label->GetLineSpacing(), c.Spacing);
        EXPECT_EQ(label->GetLanguage(), c.Language);
    }
    // Labels without a preset draw Han characters in the face of the last CJK language.
    MultiLanguageManager::SetCurrentLanguage("zh-tw");
    EXPECT_EQ(engine::FontLibrary::Instance().CjkFallbackFace(), 3);
    // French is not a CJK language, so the fallback keeps face 3 from Traditional Chinese until
    // Korean sets it to 1.
    MultiLanguageManager::SetCurrentLanguage("fr");
    EXPECT_EQ(engine::FontLibrary::Instance().CjkFallbackFace(), 3);
    MultiLanguageManager::SetCurrentLanguage("ko");
    EXPECT_EQ(engine::FontLibrary::Instance().CjkFallbackFace(), 1);
    // Without NeedToChangeFont the label keeps what it has.
    label->NeedToChangeFont = false;
    MultiLanguageManager::SetCurrentLanguage("ja");
    // The label still has the default font it was given for Korean. Had it followed the change, it
    // would now hold the Japanese entry's CJK face 0.
    EXPECT_EQ(label->GetFont(), engine::FontAsset::NotoSans());
}

// An inactive label does not react to a language change and keeps its old text. Activating it
// translates the stored id with the dictionary of that moment, so no further language change is
// needed.
TEST(LocalisedText, InactiveLabelCatchesUpWhenActivated) {
    L10nWorld world;
    world.StartManager();
    auto* label = world.Make<MultiLanguageText>("Label");
    label->SetTranslateId("Continue");
    EXPECT_EQ(label->GetText(), "Continue");
    label->GetGameObject()->SetActive(false);
    MultiLanguageManager::SetCurrentLanguage("de");
    EXPECT_EQ(label->GetText(), "Continue");
    label->GetGameObject()->SetActive(true);
    EXPECT_EQ(label->GetText(), "Weiterspielen");
}

// The shipped dictionaries, language list and font presets: complete, consistent with English,
// and holding every key the app looks up.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "app/scene/Gallery.h"
#include "app/scene/GameScene.h"
#include "app/theme/GameTheme.h"
#include "engine/json/Json.h"
#include "localisation/FontStylePreset.h"
#include "localisation/Languages.h"
#include "localisation/MultiLanguageText.h"
#include "localisation/PluralRules.h"
#include "localisation/TranslationKeys.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/localisation/L10nWorld.h"

namespace {

// Built from the source directory, so the tests don't depend on the folder they are run from.
const std::filesystem::path ASSETS = std::filesystem::path(GP_SOURCE_DIR) / "assets";
// Each code is also the file name of its dictionary. Adding a language means extending this list
// and the count of twelve checked against the language list below.
const char* CODES[] = {"en", "es", "de", "id", "zh-tw", "ru",
                       "fr", "ja", "ko", "pt", "vi",    "zh-cn"};

// A parse failure is recorded but doesn't end the test, and the caller gets a default value. A
// caller that needs an object has to check for one itself.
engine::json::Value Read(const std::filesystem::path& file) {
    std::string error;
    auto value = engine::json::Parse(testing_support::TempFolder::ReadFile(file), &error);
    EXPECT_TRUE(value) << file << ": " << error;
    return value ? *value : engine::json::Value();
}

// What must survive translation unchanged: placeholders, tags, colour tokens, icon names, link
// targets. Sorted, so the order may follow each language's grammar.
std::multiset<std::string> Markup(const std::string& text) {
    // Matches {0}, <b>, ${Name} and [icon]. "<b>{0}</b> [coin]" yields four tokens: <b>, {0}, </b>
    // and [coin]. It is static so that the pattern is compiled once.
    static const std::regex token(R"(\{\d+\}|<[^<>]*>|\$\{[A-Za-z]+\}|\[[a-z]+\])");
    // A multiset keeps repeats, so a text that uses {0} twice doesn't match one that uses it once.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// A plural form's key ("score#few"), which only the languages whose rules have the form hold.
bool IsPluralForm(const std::string& key) { return key.find('#') != std::string::npos; }

// Plural forms are left out because their number differs by language, which would make the totals
// impossible to compare.
size_t KeysWithoutForms(const engine::json::Value& d) {
    size_t n = 0;
    for (const auto& [key, value] : d.items()) n += !IsPluralForm(key);
    return n;
}

}  // namespace

TEST(Dictionaries, EveryLanguageHasExactlyTheEnglishKeysWithTheSameMarkup) {
    const engine::json::Value english = Read(ASSETS / "Languages/en.json");
    ASSERT_TRUE(english.is_object());
    for (const char* code : CODES) {
        SCOPED_TRACE(code);
        const engine::json::Value d = Read(ASSETS / "Languages" / (std::string(code) + ".json"));
        ASSERT_TRUE(d.is_object());
        // Together with the loop below this proves the key sets equal: if the counts match and
        // every English key is found, there is no room for an extra one.
        EXPECT_EQ(KeysWithoutForms(d), KeysWithoutForms(english));
        for (const auto& [key, value] : english.items()) {
            if (IsPluralForm(key)) continue;
            const engine::json::Value* t = engine::json::Find(d, key);
            // Must be fatal, as the pointer is used next. It ends the whole test, so later
            // languages are not checked after a missing key.
            ASSERT_NE(t, nullptr) << "missing key " << key;
            ASSERT_TRUE(t->is_string()) << key;
            const std::string text = t->get<std::string>();
            EXPECT_FALSE(text.empty()) << key;
            // "{0} of {1}" matches a translation that puts {1} first, but not one that drops it.
            EXPECT_EQ(Markup(text), Markup(value.get<std::string>())) << key << ": " << text;
        }
    }
}

TEST(Dictionaries, EnglishHoldsEveryKeyTheAppLooksUp) {
    const engine::json::Value english = Read(ASSETS / "Languages/en.json");
    // Gathers the keys known to be used, so that the last loop can find dictionary entries outside
    // it.
    std::set<std::string> looked;
    for (std::string_view key : MultiLanguage::Keys::ALL) {
        looked.emplace(key);
        EXPECT_NE(engine::json::Find(english, key), nullptr) << key;
    }
    // The difficulty presets name their difficulty by a key too.
    for (const auto& preset : app::theme::DifficultyPresets()) {
        // Checked before the picture names are added, so a preset's name has to be in Keys::ALL
        // itself.
        EXPECT_TRUE(looked.contains(preset.DifficultyName)) << preset.DifficultyName;
    }
    // And no key sits in the dictionaries that nothing looks up.
    for (std::string_view key : MultiLanguage::Keys::PICTURE_NAMES) {
        looked.emplace(key);
        EXPECT_NE(engine::json::Find(english, key), nullptr) << key;
    }
    // Plural forms are exempt here; the plural test below looks for stray ones.
    for (const auto& [key, value] : english.items())
        EXPECT_TRUE(IsPluralForm(key) || looked.contains(key)) << "unused key " << key;
}

TEST(Dictionaries, EveryCardPictureHasAName) {
    const std::string list = testing_support::TempFolder::ReadFile(ASSETS / "icons/pictures.txt");
    std::set<std::string> named;
    // Cuts off the length of the prefix without comparing it, so every key in PICTURE_NAMES has to
    // start with that prefix.
    for (std::string_view key : MultiLanguage::Keys::PICTURE_NAMES)
        named.emplace(key.substr(MultiLanguage::Keys::PICTURE_NAME_PREFIX.size()));
    std::set<std::string> pictures;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) pictures.insert(line);
    // Comparing whole sets catches both a picture without a name and a name without a picture.
    EXPECT_EQ(named, pictures);
}

// Each key with plural forms holds, in every language, exactly the forms that language's
// rules give whole numbers besides "other" (the key itself), with the key's markup.
TEST(Dictionaries, PluralKeysHoldExactlyTheFormsTheirLanguageNeeds) {
    for (const char* code : CODES) {
        SCOPED_TRACE(code);
        const engine::json::Value d = Read(ASSETS / "Languages" / (std::string(code) + ".json"));
        // Collects the full names of the forms this language must have, for the search for stray
        // forms at the end.
        std::set<std::string> needed;
        for (std::string_view key : MultiLanguage::Keys::PLURAL) {
            const engine::json::Value* base = engine::json::Find(d, key);
            ASSERT_NE(base, nullptr) << key;
            for (const std::string& category : MultiLanguage::PluralRules::Categories(code)) {
                // A category that no whole number falls into, such as one used just for fractions,
                // needs no form. "other" is skipped because the plain key holds its text.
                if (category == "other" ||
                    MultiLanguage::PluralRules::IntegerSamples(code, category, 2000000).empty())
                    continue;
                const std::string form = std::string(key) + "#" + category;
                needed.insert(form);
                const engine::json::Value* text = engine::json::Find(d, form);
                ASSERT_NE(text, nullptr) << "missing form " << form;
                // The form is compared with the plain key in the same language, whose markup the
                // first test compares with English.
                EXPECT_EQ(Markup(text->get<std::string>()), Markup(base->get<std::string>()))
                    << form;
            }
        }
        // Runs after all the needed forms are known. It also catches a form of a key that isn't in
        // Keys::PLURAL, as nothing adds such a form to the set.
        for (const auto& [key, value] : d.items()) {
            if (IsPluralForm(key)) {
                EXPECT_TRUE(needed.contains(key)) << "stray form " << key;
            }
        }
    }
}

TEST(Dictionaries, TheLanguageListNamesTheTwelveInTheirOwnLanguages) {
    l10n_test::L10nWorld world;
    const auto list = MultiLanguage::Languages::Load();
    // Fatal because entries 0, 4 and 10 are read by index below.
    ASSERT_EQ(list->LanguageList.size(), 12u);
    std::set<std::string> codes;
    for (const auto& language : list->LanguageList) {
        codes.insert(language.LanguageCode);
        EXPECT_TRUE(
            std::filesystem::exists(ASSETS / "Languages" / (language.LanguageCode + ".json")))
            << language.LanguageCode;
    }
    // With the size fixed at twelve, equal sets also rule out duplicates: a code listed twice
    // would leave at most eleven distinct ones.
    EXPECT_EQ(codes, std::set<std::string>(std::begin(CODES), std::end(CODES)));
    EXPECT_EQ(list->LanguageList[0].LanguageString, "English");
    EXPECT_EQ(list->LanguageList[4].LanguageString, "繁體中文");
    EXPECT_EQ(list->LanguageList[10].LanguageString, "Tiếng Việt");
}

TEST(Dictionaries, FontPresetsPutEachCjkLanguageOnItsOwnFace) {
    l10n_test::L10nWorld world;
    for (const char* role : {"Title", "Heading", "Body", "Button", "Number", "Small"}) {
        SCOPED_TRACE(role);
        const auto preset = MultiLanguage::FontStylePreset::Load(role);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->FontStyleName, role);
        EXPECT_EQ(preset->Default.Font, engine::FontAsset::NotoSans());
        EXPECT_GE(preset->Default.Size, 34);
        // These languages share code points for many Han characters but draw them differently, so
        // each needs its own face number.
        const std::pair<const char*, int> faces[] = {
            {"ja", 0}, {"ko", 1}, {"zh-cn", 2}, {"zh-tw", 3}};
        for (const auto& [code, face] : faces) {
            EXPECT_EQ(preset->For(code).Font, engine::FontAsset::NotoSansCjk(face)) << code;
        }
        // Addresses are compared: a language without an alternative gets a reference to Default
        // itself, not an equal copy. Such a reference is valid only as long as the preset.
        EXPECT_EQ(&preset->For("de"), &preset->Default);
        EXPECT_EQ(&preset->For("JA"), &preset->Default);  // codes compare exactly
    }
    EXPECT_FALSE(world.Log().Contains("Font preset")) << world.Log().All();
}

// Bad fields are judged one by one, so a single mistake doesn't reject the preset. The unknown
// font falls back to Noto Sans and the size of -3 to 60, each with its own log message.
TEST(Dictionaries, BadFontPresetFieldsAreLoggedAndKeepTheirDefaults) {
    l10n_test::L10nWorld world;
    world.UseAssets(
        {{"fonts/Odd.json",
          R"({"FontStyleName": "Odd", "Default": {"Font": "Comic", "Size": -3, "FontStyle": 1},
                          "Alternatives": [{"Font": "Noto Sans CJK JP"}, {"Language": "ja", "Size": 40}]})"}});
    const auto preset = MultiLanguage::FontStylePreset::Load("Odd");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->Default.Font, engine::FontAsset::NotoSans());
    EXPECT_EQ(preset->Default.Size, 60);
    EXPECT_EQ(preset->Default.FontStyle, engine::FontStyle::Bold);
    // The alternative without a Language is dropped and the one for "ja" stays. The log message
    // counts by position in the file, so it names alternative 0, though the survivor is now first
    // in the list.
    ASSERT_EQ(preset->Alternatives.size(), 1u);
    EXPECT_EQ(preset->For("ja").Size, 40);
    EXPECT_TRUE(world.Log().Contains("fonts/Odd: Default names an unknown font \"Comic\""))
        << world.Log().All();
    EXPECT_TRUE(world.Log().Contains("Default.Size is not valid"));
    EXPECT_TRUE(world.Log().Contains("alternative 0 has no Language"));
}

TEST(Dictionaries, EveryIdTheScenesSetIsInEnglish) {
    // There is no fixture here to do the reset, so the test calls it itself, before the world is
    // built and again at the end.
    testing_support::ResetProcessState();
    l10n_test::L10nWorld world;
    app::InstallSpriteLoader();
    app::BuildGameScene();
    app::BuildGallery();
    world.Step(2);
    const engine::json::Value english = Read(ASSETS / "Languages/en.json");
    // Taken after the world has stepped, so ids set during those steps count too. Inactive labels
    // are included because hidden parts of the scenes also need their texts.
    const auto labels = world.GetScene().FindObjectsOfType<MultiLanguage::MultiLanguageText>(
        engine::Include::Inactive);
    ASSERT_FALSE(labels.empty());
    int ids = 0;
    for (const auto* label : labels) {
        if (label->GetTranslateId().empty()) continue;
        ++ids;
        EXPECT_NE(engine::json::Find(english, label->GetTranslateId()), nullptr)
            << label->DebugName() << " looks up " << label->GetTranslateId();
    }
    // Labels without an id are skipped above, so this makes sure that at least one id was really
    // looked up.
    EXPECT_GT(ids, 0);
    testing_support::ResetProcessState();
}

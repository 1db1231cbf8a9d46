// The language manager: detection, loading, the English fallback and every failure path.
#include <gtest/gtest.h>

#include "tests/unit/localisation/L10nWorld.h"

using engine::SystemLanguage;
using l10n_test::L10nWorld;
using MultiLanguage::MultiLanguageManager;

namespace {

// Counts the announcements of new dictionaries while it lives.
struct Announcements {
    int Count = 0;
    // The object's own address is the key of the subscription, and the lambda writes through it.
    // The counter must therefore stay where it was created, and the destructor removes it from the
    // static event.
    Announcements() {
        MultiLanguageManager::OnLanguageChange.Subscribe(this, [this] { ++Count; });
    }
    ~Announcements() { MultiLanguageManager::OnLanguageChange.Unsubscribe(this); }
};

// Gives an empty string for an unknown key, because a failed lookup clears the text.
std::string Word(std::string_view key) {
    std::string text;
    MultiLanguageManager::GetTranslateString(key, text);
    return text;
}

}  // namespace

TEST(LanguageManager, DetectsTheLanguageFromTheStoredChoiceOrTheSystemLanguage) {
    struct Case {
        const char* Stored;  // nullptr: no stored choice
        SystemLanguage System;
        const char* Expected;
    };
    // Three system languages share Russian, plain Chinese counts as traditional, and languages
    // without a dictionary get English. The last two rows show that a stored choice beats the
    // system language and that an empty one counts as no choice.
    const Case cases[] = {
        {nullptr, SystemLanguage::Belarusian, "ru"},
        {nullptr, SystemLanguage::Russian, "ru"},
        {nullptr, SystemLanguage::Ukrainian, "ru"},
        {nullptr, SystemLanguage::Chinese, "zh-tw"},
        {nullptr, SystemLanguage::ChineseTraditional, "zh-tw"},
        {nullptr, SystemLanguage::ChineseSimplified, "zh-cn"},
        {nullptr, SystemLanguage::French, "fr"},
        {nullptr, SystemLanguage::German, "de"},
        {nullptr, SystemLanguage::Indonesian, "id"},
        {nullptr, SystemLanguage::Japanese, "ja"},
        {nullptr, SystemLanguage::Korean, "ko"},
        {nullptr, SystemLanguage::Portuguese, "pt"},
        {nullptr, SystemLanguage::Spanish, "es"},
        {nullptr, SystemLanguage::Vietnamese, "vi"},
        {nullptr, SystemLanguage::English, "en"},
        {nullptr, SystemLanguage::Italian, "en"},
        {nullptr, SystemLanguage::Turkish, "en"},
        {nullptr, SystemLanguage::Unknown, "en"},
        {"pt", SystemLanguage::Japanese, "pt"},
        {"", SystemLanguage::German, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.System)) + " stored " +
                     (c.Stored ? c.Stored : "(none)"));
        // A new world for each case puts the manager back at its start, so no language carries
        // over from the row before.
        L10nWorld world;
        world.Device().SetSystemLanguage(c.System);
        if (c.Stored) world.Prefs().SetString("Language", c.Stored);
        // Has to listen before the manager is added, as the first load is announced during that
        // call.
        Announcements heard;
        world.StartManager();
        EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), c.Expected);
        EXPECT_EQ(heard.Count, 1);
        EXPECT_FALSE(MultiLanguageManager::Dictionary.empty());
        // A code derived from the system language is not stored.
        EXPECT_EQ(world.Prefs().GetString("Language", "-"), c.Stored ? c.Stored : "-");
    }
}

TEST(LanguageManager, UkrainianSystemLoadsRussianAndStoresNothing) {
    L10nWorld world;
    world.Device().SetSystemLanguage(SystemLanguage::Ukrainian);
    world.StartManager();
    // Checks a text as well, since the code alone would not show which dictionary was loaded.
    EXPECT_EQ(Word("Red"), "красный");
    EXPECT_FALSE(world.Prefs().HasKey("Language"));
}

TEST(LanguageManager, MissingDictionaryFallsBackToEnglishAndAnnouncesOnce) {
    L10nWorld world;
    // No dictionary exists for this code.
    world.Prefs().SetString("Language", "xx");
    Announcements heard;
    world.StartManager();
    EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "en");
    // The fallback also replaces the stored code, so the next start does not run into the missing
    // file again.
    EXPECT_EQ(world.Prefs().GetString("Language"), "en");
    EXPECT_EQ(Word("Red"), "red");
    // The failed attempt is not announced; listeners hear only of the English texts that were
    // loaded.
    EXPECT_EQ(heard.Count, 1);
    EXPECT_EQ(world.Log().Count("Resource missing: Languages/xx"), 1) << world.Log().All();
}

TEST(LanguageManager, MissingEnglishTooEndsAfterOneLineAndKeepsTheTexts) {
    L10nWorld world;
    // Holds German alone, so the first load works and both later attempts, Japanese and then
    // English, find nothing.
    world.UseAssets({{"Languages/de.json", "{\"Red\": \"Rot\"}"}});
    world.Device().SetSystemLanguage(SystemLanguage::German);
    world.StartManager();
    ASSERT_EQ(Word("Red"), "Rot");
    // Created after the first load, so it would count only what the failed change announces.
    Announcements heard;
    MultiLanguageManager::SetCurrentLanguage("ja");  // neither ja nor en exists
    // The code moves on to English although the texts on screen are still the German ones.
    EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "en");
    EXPECT_EQ(heard.Count, 0);
    EXPECT_EQ(Word("Red"), "Rot");
    // English is not asked for again once it has failed, so the fallback ends instead of going
    // round in circles.
    EXPECT_EQ(world.Log().Count("the English dictionary Languages/en is missing too"), 1)
        << world.Log().All();
}

TEST(LanguageManager, EmptyNullOrBrokenDictionaryKeepsThePreviousTexts) {
    struct Case {
        const char* Name;
        const char* Content;
        const char* Line;
    };
    // Four of the contents are valid JSON without a single usable text, as a number is not taken
    // for one. The fourth lacks its closing brace and gets a log line of its own.
    const Case cases[] = {
        {"empty object", "{}", "Language not found"},
        {"null", "null", "Language not found"},
        {"an array", "[\"Rot\"]", "Language not found"},
        {"not JSON", "{\"Red\": \"Rot\"", "Dictionary Languages/fr is not valid JSON"},
        {"only numbers", "{\"Red\": 3}", "Language not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        L10nWorld world;
        world.UseAssets(
            {{"Languages/en.json", "{\"Red\": \"red\"}"}, {"Languages/fr.json", c.Content}});
        world.StartManager();
        Announcements heard;
        MultiLanguageManager::SetCurrentLanguage("fr");
        // Unlike a missing file, a file without usable texts does not lead to English: the new
        // code stays and the earlier texts remain.
        EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "fr");
        EXPECT_EQ(Word("Red"), "red");
        EXPECT_EQ(heard.Count, 0);
        EXPECT_TRUE(world.Log().Contains(c.Line)) << world.Log().All();
    }
}

TEST(LanguageManager, WritingTheLanguageStoresFlushesAndLoadsOnlyOnChange) {
    L10nWorld world;
    world.StartManager();
    Announcements heard;
    MultiLanguageManager::SetCurrentLanguage("en");  // the current code: nothing at all
    EXPECT_EQ(heard.Count, 0);
    // Naming the language already in use does not turn a detected language into a stored choice.
    EXPECT_FALSE(world.Prefs().HasKey("Language"));

    // The choice is on disk before the new dictionary is announced.
    std::string fileWhenAnnounced;
    // The file is read inside the announcement, because a look at it afterwards could not tell
    // which came first. The string's address serves as the key of the subscription.
    MultiLanguageManager::OnLanguageChange.Subscribe(&fileWhenAnnounced, [&] {
        fileWhenAnnounced = testing_support::TempFolder::ReadFile(world.Prefs().FilePath());
    });
    MultiLanguageManager::SetCurrentLanguage("fr");
    // The lambda refers to local variables, so it must be off the static event before they go out
    // of scope.
    MultiLanguageManager::OnLanguageChange.Unsubscribe(&fileWhenAnnounced);
    EXPECT_EQ(heard.Count, 1);
    EXPECT_EQ(Word("Red"), "rouge");
    EXPECT_NE(fileWhenAnnounced.find("\"Language\": \"fr\""), std::string::npos)
        << fileWhenAnnounced;
}

TEST(LanguageManager, LooksKeysUpExactly) {
    L10nWorld world;
    world.StartManager();
    // The old content shows that a failed lookup clears the text instead of leaving it as it was.
    std::string text = "stale";
    EXPECT_FALSE(MultiLanguageManager::GetTranslateString("", text));
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_FALSE(MultiLanguageManager::GetTranslateString("red", text));  // keys are case-sensitive
    EXPECT_EQ(text, "");
    // A space at the end is not trimmed away.
    EXPECT_FALSE(MultiLanguageManager::GetTranslateString("Red ", text));
    EXPECT_TRUE(MultiLanguageManager::GetTranslateString("Red", text));
    EXPECT_EQ(text, "red");
    // A key that is not found is an ordinary result for the caller and leaves no such line in the
    // log.
    EXPECT_FALSE(world.Log().Contains("Language"));
}

TEST(LanguageManager, StoredCodeThatLeavesTheDictionaryFolderFallsBackToEnglish) {
    L10nWorld world;
    // Put behind the dictionary folder this becomes Languages/../AppInfo, which leads out of it.
    // The path is refused, and from there on it goes as with a missing dictionary: English is
    // loaded and stored.
    world.Prefs().SetString("Language", "../AppInfo");
    world.StartManager();
    EXPECT_EQ(MultiLanguageManager::GetCurrentLanguage(), "en");
    EXPECT_EQ(world.Prefs().GetString("Language"), "en");
    EXPECT_EQ(Word("Red"), "red");
    EXPECT_TRUE(world.Log().Contains("Resource path refused")) << world.Log().All();
}

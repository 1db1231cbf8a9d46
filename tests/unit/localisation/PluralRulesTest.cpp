// Plural forms by ICU's rules: the category of a count in each shipped language, checked against
// a table of known forms and against ICU's own sample numbers for every category.
#include <gtest/gtest.h>

#include "localisation/PluralRules.h"

using MultiLanguage::PluralRules;

namespace {

// Written out by hand, so a newly shipped language joins the ICU sample test only once its code is
// added here.
const char* CODES[] = {"en", "es", "de", "id", "zh-tw", "ru",
                       "fr", "ja", "ko", "pt", "vi",    "zh-cn"};

}  // namespace

TEST(PluralRules, CountsFallInTheFormTheirLanguageGivesThem) {
    struct Case {
        const char* Language;
        int64_t Count;
        const char* Category;
    };
    // Russian shows why the last digit alone is not enough: 21 is "one", but 11 and 111 both leave
    // 11 after division by 100 and are "many"; likewise 24 is "few" and 12 is "many". French puts
    // 0 with 1, and a million has a form of its own.
    const Case cases[] = {
        {"en", 1, "one"},   {"en", 0, "other"},      {"en", 2, "other"},    {"en", 21, "other"},
        {"de", 1, "one"},   {"de", 11, "other"},     {"fr", 0, "one"},      {"fr", 1, "one"},
        {"fr", 2, "other"}, {"fr", 1000000, "many"}, {"es", 1, "one"},      {"es", 2, "other"},
        {"pt", 0, "one"},   {"pt", 2, "other"},      {"ru", 1, "one"},      {"ru", 21, "one"},
        {"ru", 2, "few"},   {"ru", 24, "few"},       {"ru", 5, "many"},     {"ru", 11, "many"},
        {"ru", 12, "many"}, {"ru", 111, "many"},     {"ru", 0, "many"},     {"ja", 1, "other"},
        {"ko", 1, "other"}, {"zh-cn", 1, "other"},   {"zh-tw", 2, "other"}, {"vi", 1, "other"},
        {"id", 1, "other"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PluralRules::CategoryOf(c.Language, c.Count), c.Category)
            << c.Language << " " << c.Count;
    }
}

TEST(PluralRules, EveryIcuSampleOfEveryShippedLanguageFallsInItsOwnCategory) {
    for (const char* code : CODES) {
        SCOPED_TRACE(code);
        const auto& categories = PluralRules::Categories(code);
        // Ends the test before back() is called on an empty list, which is undefined.
        ASSERT_FALSE(categories.empty());
        EXPECT_EQ(categories.back(), "other");
        // Counted per language, not per category: Russian "other" is for fractions and can have no
        // whole-number samples, yet a language with none at all would otherwise pass unchecked.
        int checked = 0;
        for (const std::string& category : categories) {
            for (int64_t n : PluralRules::IntegerSamples(code, category, 2000000)) {
                EXPECT_EQ(PluralRules::CategoryOf(code, n), category) << n;
                ++checked;
            }
        }
        EXPECT_GT(checked, 0) << "no samples read from ICU's data";
    }
}

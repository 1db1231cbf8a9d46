#pragma once
// Which plural form a whole number takes in a language ("1 point", "2 points"; "1 очко",
// "2 очка", "5 очков"), by the plural rules in ICU's data, and the dictionary texts that carry
// those forms. A key with plural forms holds its "other" form under the key itself and each
// further form its language needs under "key#one", "key#few", …; the rule conditions are read
// from ICU's data once per language and evaluated here for whole numbers (the counts the game
// shows are all whole: points, seconds, coins).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MultiLanguage {

class PluralRules {
public:
    // The plural categories of a language's cardinal rules ("one", "few", "many", "other"),
    // in ICU's order, "other" always last; {"other"} when ICU has no rules for it.
    static const std::vector<std::string>& Categories(std::string_view language);
    // The category `n` falls in for `language` ("ru", "zh-cn"): "one", "few", … or "other".
    static const std::string& CategoryOf(std::string_view language, int64_t n);
    // The dictionary key of `key`'s form for `n` in the current language: "key#few", or `key`
    // itself for the "other" form.
    static std::string FormKey(std::string_view key, int64_t n);
    // The current dictionary's form of `key` for `n` with every "{0}" replaced by `n`; the
    // "other" form when the dictionary lacks that form; empty when it lacks the key.
    static std::string Text(std::string_view key, int64_t n);
    // The ICU sample numbers ("@integer 2~4, 22~24, …") of a category, up to `limit`, so
    // tests can check every rule against ICU's own examples.
    static std::vector<int64_t> IntegerSamples(std::string_view language, std::string_view category,
                                               int64_t limit);
};

}  // namespace MultiLanguage

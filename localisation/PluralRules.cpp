/*
 * Picks the plural form of a counted text from ICU's rule data and puts the number in. Text asks
 * FormKey for the key of the current language's category, looks it up in the manager's dictionary
 * and falls back to the plain key. Rules are read from ICU once per language code and cached,
 * while Condition evaluates their text anew for each count. Every rule set ends in "other", so a
 * language without data still has a category.
 */
#include "localisation/PluralRules.h"

#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <cctype>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "localisation/MultiLanguageManager.h"

namespace MultiLanguage {
namespace {

// One category of a language: its condition and the samples after it ("@integer …").
struct Rule {
    std::string Category;
    // The part before the '@'; empty for "other", which is chosen when no other condition holds.
    std::string Condition;
    std::string Samples;
};

struct RuleSet {
    std::vector<Rule> Rules;  // "other" last
    // Same order as Rules, so "other" is last here too.
    std::vector<std::string> Categories;
};

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

std::string Utf8(const UChar* text, int32_t length) {
    std::string out;
    icu::UnicodeString(text, length).toUTF8String(out);
    return out;
}

// The rule set's name ICU gives the language: "ru" -> "set31"; "zh-cn" is looked up as "zh".
std::string RuleSetName(UResourceBundle* plurals, std::string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle locales(ures_getByKey(plurals, "locales", nullptr, &status), &ures_close);
    if (U_FAILURE(status)) return {};
    // Without a separator find_first_of gives npos, and substr then keeps the whole code.
    std::string code(language.substr(0, language.find_first_of("-_")));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int32_t length = 0;
    status = U_ZERO_ERROR;
    const UChar* name = ures_getStringByKey(locales.get(), code.c_str(), &length, &status);
    return U_SUCCESS(status) ? Utf8(name, length) : std::string();
}

RuleSet LoadRules(std::string_view language) {
    RuleSet set;
    UErrorCode status = U_ZERO_ERROR;
    Bundle plurals(ures_openDirect(nullptr, "plurals", &status), &ures_close);
    const std::string name = U_SUCCESS(status) ? RuleSetName(plurals.get(), language) : "";
    if (!name.empty()) {
        // ICU calls do nothing once status holds a failure, so this chain can run on and be
        // checked once after the loop.
        Bundle rules(ures_getByKey(plurals.get(), "rules", nullptr, &status), &ures_close);
        Bundle forms(ures_getByKey(rules.get(), name.c_str(), nullptr, &status), &ures_close);
        for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(forms.get()); ++i) {
            int32_t length = 0;
            Bundle form(ures_getByIndex(forms.get(), i, nullptr, &status), &ures_close);
            const UChar* text = ures_getString(form.get(), &length, &status);
            if (U_FAILURE(status)) break;
            const std::string whole = Utf8(text, length);
            const size_t at = whole.find('@');
            // "n = 1 @integer 1" splits into the condition "n = 1 " and the samples "@integer 1".
            // Without an '@' the whole text is the condition.
            Rule rule{ures_getKey(form.get()), whole.substr(0, at),
                      at == std::string::npos ? "" : whole.substr(at)};
            if (rule.Category == "other") rule.Condition.clear();
            set.Rules.push_back(std::move(rule));
        }
    }
    if (U_FAILURE(status) || name.empty()) {
        engine::Log::Warning("No plural rules in ICU's data for the language '" +
                             std::string(language) + "': every count takes the \"other\" form");
        // A failure midway drops the rules read so far, so a language never works with part of its
        // categories.
        set.Rules.clear();
    }
    // "other" goes last, whatever order the data has; it holds wherever nothing else does.
    std::string otherSamples;
    for (const Rule& r : set.Rules)
        if (r.Category == "other") otherSamples = r.Samples;
    std::erase_if(set.Rules, [](const Rule& r) { return r.Category == "other"; });
    set.Rules.push_back({"other", "", otherSamples});
    for (const Rule& r : set.Rules) set.Categories.push_back(r.Category);
    return set;
}

// Map nodes do not move, so returned references stay valid as other languages are added. The key
// is the full code: "zh-cn" and "zh-tw" get separate entries though both read the rules of "zh". A
// failed load is cached as well, so its warning appears once per code.
const RuleSet& RulesFor(std::string_view language) {
    static std::map<std::string, RuleSet, std::less<>> cache;
    if (auto it = cache.find(language); it != cache.end()) return it->second;
    return cache.emplace(std::string(language), LoadRules(language)).first->second;
}

// A condition of the rules' syntax ("n % 10 = 2..4 and n % 100 != 12..14 or …") for a whole
// number: n and i are the number, the operands of fraction digits and exponent (v w f t c e)
// are 0.
class Condition {
public:
    // Keeps a view of the text, so the rule's string must outlive the object; CategoryOf passes
    // one held by the cache. A negative count is judged by its absolute value.
    Condition(std::string_view text, int64_t n) : _text(text), _n(n < 0 ? -n : n) {}

    bool Holds() {
        bool any = false;
        do {
            bool all = true;
            do {
                // Relation comes first on purpose: it must run even when the result is already
                // false, because it moves _at past its own text. The nested loops make "and" bind
                // tighter than "or".
                all = Relation() && all;
            } while (Word("and"));
            any = any || all;
        } while (Word("or"));
        return any;
    }

private:
    void Space() {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) ++_at;
    }
    // On a mismatch only blanks are consumed, so callers can try one word after another at the
    // same place.
    bool Word(std::string_view word) {
        Space();
        if (_text.substr(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }
    int64_t Number() {
        Space();
        int64_t v = 0;
        while (_at < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_at])))
            v = v * 10 + (_text[_at++] - '0');
        return v;
    }
    // For 23, "n % 10" gives 3. The operand v gives 0, so "v = 0" holds for every whole number.
    int64_t Operand() {
        Space();
        const char c = _at < _text.size() ? _text[_at++] : 'n';
        int64_t v = (c == 'n' || c == 'i') ? _n : 0;
        if (Word("%")) {
            const int64_t m = Number();
            // A modulus of 0, which Number also returns when it finds no digits, is skipped to
            // avoid dividing by zero.
            v = m ? v % m : v;
        }
        return v;
    }
    // With "n % 10 = 2..4" and 23 the value 3 lies in the range, so it holds; with "n % 100 !=
    // 12..14" and 112 the value 12 is in the range, so it does not. A single number is a range
    // with equal ends, and the whole comma list is read even after a match.
    bool Relation() {
        const int64_t value = Operand();
        const bool negated = Word("!=");
        if (!negated) Word("=");
        bool in = false;
        do {
            const int64_t low = Number();
            const int64_t high = Word("..") ? Number() : low;
            in = in || (value >= low && value <= high);
        } while (Word(","));
        return in != negated;
    }

    std::string_view _text;
    int64_t _n;
    size_t _at = 0;
};

const std::string& Other() {
    static const std::string other = "other";
    return other;
}

}  // namespace

const std::vector<std::string>& PluralRules::Categories(std::string_view language) {
    return RulesFor(language).Categories;
}

// The first rule that holds wins. In Russian 21 gives "one" but 11 gives "many". The reference
// points into the cache or to a static string, so it outlives the call.
const std::string& PluralRules::CategoryOf(std::string_view language, int64_t n) {
    for (const Rule& rule : RulesFor(language).Rules) {
        if (rule.Category == "other") break;
        if (Condition(rule.Condition, n).Holds()) return rule.Category;
    }
    return Other();
}

std::string PluralRules::FormKey(std::string_view key, int64_t n) {
    const std::string& category = CategoryOf(MultiLanguageManager::GetCurrentLanguage(), n);
    if (category == "other") return std::string(key);
    // For the key "coins" and the category "few" this gives "coins#few".
    return std::string(key) + "#" + category;
}

std::string PluralRules::Text(std::string_view key, int64_t n) {
    std::string text;
    // If both look-ups fail the text is left empty, since GetTranslateString clears it first.
    if (!MultiLanguageManager::GetTranslateString(FormKey(key, n), text))
        MultiLanguageManager::GetTranslateString(key, text);
    const std::string number = std::to_string(n);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at)) {
        text.replace(at, 3, number);
        // Moves past the inserted digits, so the search goes on behind them and every "{0}" is
        // replaced. The number keeps its sign: -1 takes the form of 1 but is shown as "-1".
        at += number.size();
    }
    return text;
}

std::vector<int64_t> PluralRules::IntegerSamples(std::string_view language,
                                                 std::string_view category, int64_t limit) {
    std::vector<int64_t> out;
    for (const Rule& rule : RulesFor(language).Rules) {
        if (rule.Category != category) continue;
        const size_t start = rule.Samples.find("@integer");
        if (start == std::string::npos) break;
        // 8 is the length of "@integer". Without "@decimal" the count becomes huge and substr
        // stops at the end of the string.
        const std::string list =
            rule.Samples.substr(start + 8, rule.Samples.find("@decimal") - (start + 8));
        // "0, 2~16, 100, 1000, 10000, 100000, 1000000, …"; compact forms such as "1c6" are
        // left out.
        size_t at = 0;
        while (at < list.size()) {
            const size_t end = std::min(list.find(',', at), list.size());
            const std::string item = list.substr(at, end - at);
            at = end + 1;
            // Also drops the "…" and blank items, so std::stoll below always finds digits to read.
            if (item.find_first_not_of(" 0123456789~") != std::string::npos ||
                item.find_first_of("0123456789") == std::string::npos)
                continue;
            const size_t tilde = item.find('~');
            const int64_t low = std::stoll(item.substr(0, tilde));
            const int64_t high =
                tilde == std::string::npos ? low : std::stoll(item.substr(tilde + 1));
            // "2~16" with a limit of 5 adds 2, 3, 4 and 5; an item that starts above the limit
            // adds nothing.
            for (int64_t v = low; v <= high && v <= limit; ++v) out.push_back(v);
        }
    }
    return out;
}

}  // namespace MultiLanguage

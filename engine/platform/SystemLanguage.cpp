/*
 * Turns locale tags and typed names into SystemLanguage values, and values back into names. A tag
 * is cut into lowercase subtags; the first picks the language, and for Chinese the later ones pick
 * the script. Command-line text is tried as an enum name first and goes down the locale path only
 * if its first subtag looks like a language code. The tables are constant and nothing is kept
 * between calls.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Read in both directions, by ParseSystemLanguage and ToString. The array size must match the
// rows: a spare slot would hold a null name, which Lower cannot take.
constexpr std::array<std::pair<SystemLanguage, const char*>, 18> NAMES{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
}};

// ISO 639 codes (two- and three-letter forms) of the listed languages other than Chinese.
constexpr std::array<std::pair<const char*, SystemLanguage>, 26> CODES{{
    {"en", SystemLanguage::English},    {"eng", SystemLanguage::English},
    {"be", SystemLanguage::Belarusian}, {"bel", SystemLanguage::Belarusian},
    {"ru", SystemLanguage::Russian},    {"rus", SystemLanguage::Russian},
    {"uk", SystemLanguage::Ukrainian},  {"ukr", SystemLanguage::Ukrainian},
    {"es", SystemLanguage::Spanish},    {"spa", SystemLanguage::Spanish},
    {"pt", SystemLanguage::Portuguese}, {"por", SystemLanguage::Portuguese},
    {"fr", SystemLanguage::French},     {"fra", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"deu", SystemLanguage::German},
    {"it", SystemLanguage::Italian},    {"ita", SystemLanguage::Italian},
    {"tr", SystemLanguage::Turkish},    {"tur", SystemLanguage::Turkish},
    {"vi", SystemLanguage::Vietnamese}, {"vie", SystemLanguage::Vietnamese},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
}};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsAlpha(std::string_view text) {
    // all_of is true for an empty range, so empty text is ruled out first.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

// Lowercase subtags before any encoding or modifier: "zh_Hant-TW.UTF-8" -> {zh, hant, tw}.
std::vector<std::string> Subtags(std::string_view locale) {
    // find gives npos, the largest size_t, for a missing mark, so min picks whichever mark comes
    // first, and with neither the whole text stays.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    std::vector<std::string> subtags;
    size_t start = 0;
    // With <= an empty locale still yields one empty subtag, so callers may use front() unchecked.
    // "zh-TW" (size 5) takes start through 0 and 3, then 6 ends the loop.
    while (start <= locale.size()) {
        const size_t end = std::min(locale.find_first_of("-_", start), locale.size());
        subtags.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    return subtags;
}

SystemLanguage ChineseVariant(const std::vector<std::string>& subtags) {
    // A script anywhere outranks a region, so it gets a pass of its own: "zh-HK-Hans" is
    // Simplified although HK alone means Traditional. Index 0 is the language itself.
    for (size_t i = 1; i < subtags.size(); ++i) {
        const std::string& tag = subtags[i];
        if (tag == "hans") return SystemLanguage::ChineseSimplified;
        if (tag == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (size_t i = 1; i < subtags.size(); ++i) {
        const std::string& tag = subtags[i];
        if (tag == "cn" || tag == "sg" || tag == "my") return SystemLanguage::ChineseSimplified;
        if (tag == "tw" || tag == "hk" || tag == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    const std::vector<std::string> subtags = Subtags(locale);
    const std::string& language = subtags.front();
    // The language is also empty when the tag starts with a separator or an encoding, as in
    // ".UTF-8".
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::English;
    if (language == "zh" || language == "zho" || language == "chi") return ChineseVariant(subtags);
    for (const auto& [code, value] : CODES) {
        if (language == code) return value;
    }
    return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    const std::string lower = Lower(text);
    for (const auto& [value, name] : NAMES) {
        if (lower == Lower(name)) return value;
    }
    const std::string language = Subtags(text).front();
    // Names were matched above, so what remains must start with a two- or three-letter code.
    // "klingon" gives nullopt, while a well-formed but unlisted "xx" passes and gives Unknown.
    // Empty text and "C" stop here too, though SystemLanguageFromLocale maps them to English.
    if (language.size() < 2 || language.size() > 3 || !IsAlpha(language)) return std::nullopt;
    return SystemLanguageFromLocale(text);
}

// The result points to a string literal, so it stays valid and must not be freed.
const char* ToString(SystemLanguage language) {
    for (const auto& [value, name] : NAMES) {
        if (value == language) return name;
    }
    return "Unknown";
}

}  // namespace engine

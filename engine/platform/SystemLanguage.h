#pragma once
// The languages the engine tells apart in the desktop's locale, and the mapping from a locale tag
// ("pt_BR.UTF-8", "zh-Hant-TW", "C") to one of them.

#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Belarusian,
    Russian,
    Ukrainian,
    Spanish,
    Portuguese,
    French,
    German,
    Italian,
    Turkish,
    Vietnamese,
    Indonesian,
    Japanese,
    Korean,
    Chinese,             // no script or region says which
    ChineseSimplified,   // zh-Hans, zh-CN, zh-SG, zh-MY
    ChineseTraditional,  // zh-Hant, zh-TW, zh-HK, zh-MO
};

// Maps a POSIX or BCP 47 locale tag. Language, then script or region (either separator); encoding
// (".UTF-8") and modifier ("@euro") are ignored. "", "C" and "POSIX" mean English; a language the
// engine does not list gives Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// For the command line: an enum name ("ChineseTraditional", any case) or a locale tag ("zh-TW").
// nullopt when the text is neither.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);

const char* ToString(SystemLanguage language);

}  // namespace engine

/*
 * Changes the case of UTF-8 text, with a short path for plain ASCII and ICU for the rest. Text
 * that needs ICU is converted to UTF-16, cased under a locale that is looked up once per language,
 * and converted back.
 */
#include "engine/text/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>

namespace MultiLanguage {
namespace {

const icu::Locale& LocaleFor(std::string_view language) {
    static std::map<std::string, icu::Locale, std::less<>> locales;
    if (auto it = locales.find(language); it != locales.end()) return it->second;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(std::string(language), status);
    // An unreadable language tag falls back to the root locale, and that answer is remembered as
    // well.
    if (U_FAILURE(status)) locale = icu::Locale::getRoot();
    // Map entries stay in place when others are added, so the returned reference remains valid.
    return locales.emplace(std::string(language), locale).first->second;
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string TextCase::Apply(std::string_view text, CaseFormat format, std::string_view language) {
    if (format == CaseFormat::Normal || text.empty()) return std::string(text);
    // Plain ASCII has the same rules in every language here except Turkish and Azeri (i / İ).
    if (IsAscii(text) && !language.starts_with("tr") && !language.starts_with("az")) {
        std::string out(text);
        for (char& c : out) {
            // ASCII letters differ by 32 between cases: 'a' is 97 and 'A' is 65.
            if (format == CaseFormat::UpperCase && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            if (format == CaseFormat::LowerCare && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const icu::Locale& locale = LocaleFor(language);
    if (format == CaseFormat::UpperCase) u.toUpper(locale);
    else u.toLower(locale);
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace MultiLanguage

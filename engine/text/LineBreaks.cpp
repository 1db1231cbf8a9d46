/*
 * Finds where a run of text units may wrap, using ICU's line-break rules for the given language.
 * Glyph and quad units are copied into a UTF-16 string with a map from each code unit back to its
 * unit. ICU walks that string, and each boundary that is kept sets a flag of 1 on the unit that
 * would start the next line.
 */
#include "engine/text/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Matches "ko" and "ko-KR" but not "kok", which is another language.
bool IsKorean(std::string_view language) {
    return language == "ko" || language.starts_with("ko-") || language.starts_with("ko_");
}

// One line-break iterator per language, made on first use (making one reads ICU's rule data).
icu::BreakIterator* IteratorFor(std::string_view language) {
    // An iterator holds its text and position, so each thread has its own set. A null is stored
    // too, so a failure is logged once per thread and language.
    thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>> cache;
    if (auto it = cache.find(language); it != cache.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(std::string(language), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        locale = icu::Locale::getRoot();
    }
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(locale, status));
    if (U_FAILURE(status)) {
        Log::Error("No line-break rules for language \"", language, "\": ", u_errorName(status));
        iterator.reset();
    }
    icu::BreakIterator* raw = iterator.get();
    cache.emplace(std::string(language), std::move(iterator));
    return raw;
}

}  // namespace

std::vector<uint8_t> LineBreaks::Opportunities(const std::vector<TextUnit>& units,
                                               std::string_view language) {
    std::vector<uint8_t> flags(units.size(), 0);
    // The characters that are drawn or take room, as UTF-16, with the unit each code unit is.
    icu::UnicodeString visible;
    std::vector<uint32_t> unitOf;
    unitOf.reserve(units.size() + 1);
    for (size_t i = 0; i < units.size(); ++i) {
        const TextUnit& u = units[i];
        if (u.Type == TextUnit::Kind::Glyph) {
            visible.append(static_cast<UChar32>(u.Codepoint));
            unitOf.push_back(static_cast<uint32_t>(i));
            // A character above U+FFFF takes two code units; the second entry keeps unitOf in step
            // with the string.
            if (u.Codepoint >= 0x10000) unitOf.push_back(static_cast<uint32_t>(i + 1));
        } else if (u.Type == TextUnit::Kind::Quad) {
            visible.append(static_cast<UChar>(0xFFFC));  // an inline object
            unitOf.push_back(static_cast<uint32_t>(i));
        }
    }
    if (visible.length() < 2) return flags;
    icu::BreakIterator* iterator = IteratorFor(language);
    if (!iterator) return flags;
    iterator->setText(visible);
    const bool keepWords = IsKorean(language);
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        if (at <= 0 || at >= visible.length()) continue;
        // Korean text thus wraps at spaces, not between two letters of a word.
        if (keepWords && u_isUAlphabetic(visible.char32At(at - 1)) &&
            u_isUAlphabetic(visible.char32At(at)))
            continue;
        // Units A, space, markup, B give the string "A B"; the boundary at 2 maps to unit 3 and
        // moves back to flag unit 2.
        size_t unit = unitOf[static_cast<size_t>(at)];
        // Markup right before the character goes down with it.
        while (unit > 0 && units[unit - 1].Type == TextUnit::Kind::Markup) --unit;
        if (unit > 0) flags[unit] = 1;
    }
    return flags;
}

}  // namespace engine

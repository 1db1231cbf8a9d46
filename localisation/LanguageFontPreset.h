#pragma once
// The typography of one language inside a font preset, and the per-language override entry.

#include <string>

#include "engine/text/CaseFormat.h"
#include "engine/text/FontAsset.h"

namespace MultiLanguage {

struct LanguageFontPreset {
    engine::FontAsset Font;
    engine::FontStyle FontStyle = engine::FontStyle::Normal;
    int Size = 60;
    MultiLanguage::CaseFormat CaseFormat = CaseFormat::Normal;
    float LetterSpacing = 0;  // carried in the asset; labels do not apply it
    float LineSpacing = 1;
};

struct AlternativeLanguageFontPreset : LanguageFontPreset {
    std::string Language = "Russian";  // the language code served, compared exactly ("ja")
};

}  // namespace MultiLanguage

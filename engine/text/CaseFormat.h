#pragma once
// The letter-case rule a font preset gives its labels.

namespace MultiLanguage {

enum class CaseFormat {
    Normal = 0,     // the text as written
    UpperCase = 1,  // the whole text in capitals
    LowerCare = 2,  // the whole text in small letters
};

}  // namespace MultiLanguage

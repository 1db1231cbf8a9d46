#pragma once
// Case conversion by the rules of a language (ICU), not byte by byte: German ß becomes SS,
// Cyrillic and Vietnamese letters with their stacked marks change case, scripts without case
// (Chinese, Japanese, Korean) are left as they are.

#include <string>
#include <string_view>

#include "engine/text/CaseFormat.h"

namespace MultiLanguage {

class TextCase {
public:
    // `text` (UTF-8) converted by `format` under the rules of `language` ("de", "zh-tw").
    static std::string Apply(std::string_view text, CaseFormat format, std::string_view language);
};

}  // namespace MultiLanguage

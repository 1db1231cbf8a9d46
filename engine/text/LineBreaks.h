#pragma once
// Where a line may wrap in a label's text, by the Unicode line-break rules of the text's
// language (ICU): Chinese and Japanese between characters, the alphabetic scripts between
// words, never before a closing mark such as 。 」 ) or !. Korean keeps its words whole and
// wraps at blanks, as Korean is set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RichText.h"

namespace engine {

class LineBreaks {
public:
    // One flag per unit: a line may begin at that unit. Markup and the second halves of
    // surrogate pairs are skipped when the rules are applied; a break before a character is
    // moved to the start of the markup that runs right up to it, so opening tags go down with
    // their word. The first unit never carries a flag.
    static std::vector<uint8_t> Opportunities(const std::vector<TextUnit>& units,
                                              std::string_view language);
};

}  // namespace engine

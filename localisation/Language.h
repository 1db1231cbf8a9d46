#pragma once
// One language the player can choose: its code and its name written in that language.

#include <string>

namespace MultiLanguage {

struct Language {
    std::string LanguageCode;    // "zh-cn": the value of CurrentLanguage and the dictionary's name
    std::string LanguageString;  // "简体中文": the name shown to the player
    bool operator==(const Language&) const = default;
};

}  // namespace MultiLanguage

#pragma once
// The screens' way to a text of the current language: look a key up, and hear when the
// language changes. The app installs the dictionary it reads the texts from.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace UITemplate {

class TextLookup {
public:
    TextLookup() = delete;

    using Dictionary = std::function<std::optional<std::string>(std::string_view key)>;

    // Raised after the texts of another language have been installed.
    static inline engine::Event<> OnLanguageChange;

    // `translate` is the text of `key`; false (and `translate` empty) for an empty or unknown key.
    static bool GetTranslateString(std::string_view key, std::string& translate);
    // Installs where texts come from and announces the change; returns the previous source.
    static Dictionary SetDictionary(Dictionary dictionary);

private:
    static inline Dictionary _dictionary;
};

}  // namespace UITemplate

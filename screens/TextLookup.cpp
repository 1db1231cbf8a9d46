/*
 * Looks texts up through a replaceable function, and fails the lookup while none is installed.
 */
#include "screens/TextLookup.h"

namespace UITemplate {

bool TextLookup::GetTranslateString(std::string_view key, std::string& translate) {
    translate.clear();
    if (key.empty() || !_dictionary) return false;
    std::optional<std::string> text = _dictionary(key);
    if (!text) return false;
    translate = std::move(*text);
    return true;
}

TextLookup::Dictionary TextLookup::SetDictionary(Dictionary dictionary) {
    Dictionary previous = std::move(_dictionary);
    _dictionary = std::move(dictionary);
    // Raised after the swap, so listeners that look texts up again get the new ones.
    OnLanguageChange.Raise();
    return previous;
}

}  // namespace UITemplate

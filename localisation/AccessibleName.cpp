/*
 * Looks the name up at every call and keeps no copy of it.
 */
#include "localisation/AccessibleName.h"

#include "localisation/MultiLanguageManager.h"

namespace MultiLanguage {

std::string AccessibleName::Text() const {
    std::string text;
    MultiLanguageManager::GetTranslateString(TranslateId, text);
    return text;
}

}  // namespace MultiLanguage

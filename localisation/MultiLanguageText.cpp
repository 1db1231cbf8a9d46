/*
 * Keeps a label's stored text in step with the current language. On creation, activation and
 * language change it applies the preset first and writes the dictionary's text second, because the
 * text is converted with the case rule and language the first step sets. Translations go through
 * SetText, which skips a text equal to the stored one.
 */
#include "localisation/MultiLanguageText.h"

#include "engine/text/TextCase.h"
#include "localisation/MultiLanguageManager.h"

namespace MultiLanguage {

void MultiLanguageText::SetTranslateId(const std::string& value) {
    if (value == _translateId) return;
    _translateId = value;
    SetTranslateValue();
}

void MultiLanguageText::SetText(const std::string& value) {
    if (value.empty()) {
        // Clearing the label bypasses the case conversion and does not raise OnTextChanged.
        if (GetText().empty()) return;
        StoreText({});
        SetVerticesDirty();
        return;
    }
    // Compared with the stored text, which may already be converted (PLAY against Play).
    if (value == GetText()) return;
    // With an upper-case rule, writing "Play" over a stored "PLAY" gets past the test above, so it
    // is converted and announced again.
    ApplyFontStyleToText(value);
    SetVerticesDirty();
    SetLayoutDirty();
}

void MultiLanguageText::ApplyFontStyleToText(const std::string& value) {
    StoreText(TextCase::Apply(value, _caseFormat, GetLanguage()));
    OnTextChanged.Raise();
}

void MultiLanguageText::SetTranslateValue() {
    std::string translate;
    if (MultiLanguageManager::GetTranslateString(_translateId, translate)) SetText(translate);
}

void MultiLanguageText::ApplyFontStylePreset(bool needChangeText) {
    if (!NeedToChangeFont) return;
    // Line breaks and case follow the language even on labels without a preset.
    SetLanguage(MultiLanguageManager::GetCurrentLanguage());
    if (_fontStylePreset)
        SetFontCharacteristics(MultiLanguageManager::GetCurrentLanguage(), needChangeText);
}

void MultiLanguageText::SetFontCharacteristics(const std::string& language, bool needChangeText) {
    if (!_fontStylePreset) return;
    const LanguageFontPreset& p = _fontStylePreset->For(language);
    SetLanguage(language);
    SetFont(p.Font);
    SetFontStyle(p.FontStyle);
    SetFontSize(p.Size);
    SetLineSpacing(p.LineSpacing);
    _caseFormat = p.CaseFormat;
    // This converts the stored text, which an earlier case rule may already have changed. The
    // handlers in this class pass false and fetch the dictionary's text afresh instead.
    if (needChangeText) ApplyFontStyleToText(GetText());
}

void MultiLanguageText::OnLanguageChange() {
    ApplyFontStylePreset(false);
    SetTranslateValue();
}

void MultiLanguageText::Awake() {
    Text::Awake();
    ApplyFontStylePreset(false);
    SetTranslateValue();
}

void MultiLanguageText::OnEnable() {
    Text::OnEnable();
    _languageChange =
        MultiLanguageManager::OnLanguageChange.Connect(this, &MultiLanguageText::OnLanguageChange);
    ApplyFontStylePreset(false);
    SetTranslateValue();
}

void MultiLanguageText::OnDisable() {
    Text::OnDisable();
    _languageChange.Reset();
}

}  // namespace MultiLanguage

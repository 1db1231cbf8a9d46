/*
 * Holds one language code and compares it with the manager's current one, both when the code is
 * assigned and at each language announcement received while the button is active, so the mark
 * moves from one button to another.
 */
#include "localisation/LanguageButton.h"

#include "localisation/MultiLanguageManager.h"
#include "shell/GameManager.h"

void LanguageButton::SetLanguage(const MultiLanguage::Language& language) {
    _language = language.LanguageCode;
    if (auto* label = _languageText.Get()) {
        label->SetText(language.LanguageString);
        // Later language changes leave the name's typography alone.
        label->NeedToChangeFont = false;
        // A direct call works although the flag is now false. With a preset on the label, true
        // stores the name again under that language's case rule.
        label->SetFontCharacteristics(language.LanguageCode, true);
    }
    OnLanguageChange();
}

void LanguageButton::SetLanguage() {
    // A successful load announces the language inside this call, so the marks have moved before
    // the state changes.
    MultiLanguage::MultiLanguageManager::SetCurrentLanguage(_language);
    GameManager::SetGameState(GameState::Settings);
}

void LanguageButton::OnLanguageChange() {
    const bool current = _language == MultiLanguage::MultiLanguageManager::GetCurrentLanguage();
    if (auto* image = _languageImage.Get()) image->SetEnabled(current);
    if (auto* label = _languageText.Get())
        label->SetColor(current ? _activeColor : _notActiveColor);
}

void LanguageButton::OnEnable() {
    _languageChange = MultiLanguage::MultiLanguageManager::OnLanguageChange.Connect(
        this, &LanguageButton::OnLanguageChange);
}

void LanguageButton::OnDisable() { _languageChange.Reset(); }

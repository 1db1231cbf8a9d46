#pragma once
// The text label for every visible text of the app: the engine's label that takes its text from
// the current dictionary by an id, applies the font preset of the current language (font,
// style, size, line spacing and a letter-case rule), and announces every new text it stores.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/text/CaseFormat.h"
#include "engine/ui/Text.h"
#include "localisation/FontStylePreset.h"

namespace MultiLanguage {

class MultiLanguageText : public engine::Text {
public:
    const std::string& GetTranslateId() const { return _translateId; }
    // A new id translates the label at once.
    void SetTranslateId(const std::string& value);

    const std::shared_ptr<const FontStylePreset>& GetFontStylePreset() const {
        return _fontStylePreset;
    }
    // Takes effect at the next language change or activation (or ApplyFontStylePreset).
    void SetFontStylePreset(std::shared_ptr<const FontStylePreset> preset) {
        _fontStylePreset = std::move(preset);
    }
    CaseFormat GetCaseFormat() const { return _caseFormat; }

    // The stored text is already case-converted; writing it converts and announces (see below).
    void SetText(const std::string& value) override;

    // Converts `value` by the case rule, stores it without marking anything, raises OnTextChanged.
    void ApplyFontStyleToText(const std::string& value);
    // Writes the dictionary's text of the id, when the id is found.
    void SetTranslateValue();
    // The current language's typography, when a preset is set and NeedToChangeFont holds.
    void ApplyFontStylePreset(bool needChangeText);
    // The typography of `language`'s entry; works whatever NeedToChangeFont says.
    void SetFontCharacteristics(const std::string& language, bool needChangeText);
    // Handler of MultiLanguageManager.OnLanguageChange.
    void OnLanguageChange();

    // Whether presets are applied at all.
    bool NeedToChangeFont = true;
    // Raised whenever the label stores a new non-empty text.
    engine::OwnedEvent<MultiLanguageText> OnTextChanged;

    // Created: the preset of the current language, then the dictionary's text.
    void Awake() override;
    // Activated: follows language changes and catches up with any it missed.
    void OnEnable() override;
    // Deactivated: stops following language changes.
    void OnDisable() override;

protected:
    std::string _translateId;
    std::shared_ptr<const FontStylePreset> _fontStylePreset;
    CaseFormat _caseFormat = CaseFormat::Normal;

private:
    engine::Connection _languageChange;
};

}  // namespace MultiLanguage

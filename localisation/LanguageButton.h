#pragma once
// One entry of the language list: the language's own name in its own typography, a mark and
// the active colour while it is the current language; a tap makes it current and goes back to
// the settings panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "localisation/Language.h"
#include "localisation/MultiLanguageText.h"

// What the button template builds for a LanguageButton and binds to it.
struct LanguageButtonParts {
    engine::Ref<MultiLanguage::MultiLanguageText> _languageText;
    engine::Ref<engine::Image> _languageImage;
    engine::Color _activeColor{0, 1, 0, 1};
    engine::Color _notActiveColor{0.5f, 0.5f, 0.5f, 1};
};

class LanguageButton : public engine::Component, public engine::Wired<LanguageButtonParts> {
public:
    // Shows `language` on this button.
    void SetLanguage(const MultiLanguage::Language& language);
    // Bound to the button's click: makes the language current, then the state Settings.
    void SetLanguage();
    // Marks the button when its language is the current one.
    void OnLanguageChange();

    const std::string& LanguageCode() const { return _language; }

    // Activated: follows language changes.
    void OnEnable() override;
    // Deactivated: stops following them.
    void OnDisable() override;

private:
    std::string _language;
    engine::Connection _languageChange;
};

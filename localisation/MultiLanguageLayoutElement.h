#pragma once
// A layout element that asks its layout to be rebuilt whenever the localised label on the same
// object stores a new text, so a row grows or shrinks with the translation.

#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"

namespace MultiLanguage {
class MultiLanguageText;
}

namespace UITemplate {

class MultiLanguageLayoutElement : public engine::LayoutElement {
public:
    // Handler of the label's OnTextChanged.
    void OnTextChanged();

    // Created: finds the label on the same object (none is a scene fault: nothing is followed).
    void Awake() override;
    // Activated: rebuilds the layout and follows the label.
    void OnEnable() override;
    // Deactivated: rebuilds the layout and stops following.
    void OnDisable() override;

private:
    engine::Ref<MultiLanguage::MultiLanguageText> _text;
    engine::Connection _textChange;
};

}  // namespace UITemplate

/*
 * Links a label's text announcements to layout rebuild requests. The label is looked up once at
 * creation, followed from activation on and released at deactivation.
 */
#include "localisation/MultiLanguageLayoutElement.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "localisation/MultiLanguageText.h"

namespace UITemplate {

void MultiLanguageLayoutElement::OnTextChanged() {
    // The scene may be null, hence the check; the rebuild is requested either way.
    if (engine::Scene* s = GetScene()) s->MarkChanged();
    engine::LayoutRebuilder::MarkLayoutForRebuild(engine::RectTransform::Of(this));
}

void MultiLanguageLayoutElement::Awake() {
    LayoutElement::Awake();
    _text = GetComponent<MultiLanguage::MultiLanguageText>();
    if (!_text)
        engine::Log::Warning(DebugName(),
                             ": no MultiLanguageText on the object; the layout follows no text");
}

void MultiLanguageLayoutElement::OnEnable() {
    LayoutElement::OnEnable();
    // Without a label nothing is connected, and the element works as a plain LayoutElement.
    if (auto* text = _text.Get())
        _textChange = text->OnTextChanged.Connect(this, &MultiLanguageLayoutElement::OnTextChanged);
}

void MultiLanguageLayoutElement::OnDisable() {
    LayoutElement::OnDisable();
    _textChange.Reset();
}

}  // namespace UITemplate

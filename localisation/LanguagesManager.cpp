#include "localisation/LanguagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "localisation/LanguageButton.h"

void LanguagesManager::Awake() {
    engine::Transform* container = _languages.Get();
    if (!container || !_languageButtonTemplate || !_languagesList) {
        engine::Log::Error(
            DebugName(),
            ": the language list needs a container, a button template and a language list");
        return;
    }
    for (const MultiLanguage::Language& entry : _languagesList->LanguageList) {
        engine::GameObject* copy = _languageButtonTemplate(container);
        if (!copy) continue;
        // Named by its code, so a script or a test finds the button of a language by path.
        copy->SetName(entry.LanguageCode);
        auto* button = copy->GetComponent<LanguageButton>();
        if (!button) {
            engine::Log::Error(DebugName(), ": the language button template has no LanguageButton");
            return;
        }
        button->SetLanguage(entry);
    }
    // What the scene placed in the container first goes after the buttons.
    if (container->ChildCount() > 0) container->GetChild(0)->SetAsLastSibling();
}

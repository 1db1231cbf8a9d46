#pragma once
// The language list: one LanguageButton per entry of a Languages asset, made from a template
// under a container when the component is created. The list is built once.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Wired.h"
#include "localisation/Languages.h"

// What the scene builds for a LanguagesManager and binds to it, before the manager is active.
struct LanguagesManagerParts {
    // Makes one button tree under `parent`; its root carries a LanguageButton.
    using ButtonTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

    ButtonTemplate _languageButtonTemplate;
    engine::Ref<engine::Transform> _languages;
    std::shared_ptr<const MultiLanguage::Languages> _languagesList;
};

class LanguagesManager : public engine::Component, public engine::Wired<LanguagesManagerParts> {
public:
    // Created: fills the list.
    void Awake() override;
};

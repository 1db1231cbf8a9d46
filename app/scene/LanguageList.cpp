/*
 * Builds a grid of language buttons and the button template that fills it. BuildLanguageList hands
 * LanguagesManager the grid, the loaded languages and a factory that calls BuildLanguageButton,
 * all while the holder is inactive, and then activates it so that the manager can fill the grid. A
 * click on a button goes to the LanguageButton on the same object.
 */
#include "app/scene/LanguageList.h"

#include "app/scene/SceneParts.h"
#include "app/theme/GameTheme.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "localisation/FontStylePreset.h"
#include "localisation/LanguageButton.h"
#include "localisation/Languages.h"
#include "localisation/MultiLanguageText.h"

namespace app {

using namespace app::theme;

engine::GameObject* BuildLanguageButton(engine::Transform* parent, engine::Vector2 size,
                                        const char* namePreset) {
    engine::RectTransform* root = MakeRect("LanguageButton", parent);
    root->SetSizeDelta(size);
    auto* face = root->GetGameObject()->AddComponent<engine::Image>();
    face->SetColor(SecondaryButton());
    auto* button = root->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(face);

    engine::RectTransform* mark = MakeRect("Mark", root);
    mark->SetAnchors({0, 0.5f}, {0, 0.5f});
    mark->SetSizeDelta({24, 24});
    mark->SetAnchoredPosition({36, 0});
    auto* markImage = mark->GetGameObject()->AddComponent<engine::Image>();
    markImage->SetColor(CurrentMark());
    // Neither the mark nor the name takes the pointer, so a press on them counts for the face
    // behind them, which belongs to the button.
    markImage->SetRaycastTarget(false);

    engine::RectTransform* name = StretchedRect("Name", root);
    // The name starts at 64, to the right of the mark, and ends 16 before the right edge: a button
    // 460 wide leaves it 380.
    name->SetOffsetMin({64, 0});
    name->SetOffsetMax({-16, 0});
    auto* label = name->GetGameObject()->AddComponent<MultiLanguage::MultiLanguageText>();
    label->SetFontStylePreset(MultiLanguage::FontStylePreset::Load(namePreset));
    label->ApplyFontStylePreset(false);
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    // A long name (Bahasa Indonesia) shrinks to fit its button instead of running past it.
    label->SetResizeTextForBestFit(true);
    // The upper limit is the label's font size at this moment, so the preset has to be applied
    // first.
    label->SetBestFitRange(SMALL_SIZE, label->GetFontSize());
    label->SetRaycastTarget(false);

    auto* languageButton = root->GetGameObject()->AddComponent<LanguageButton>();
    languageButton->_languageText = label;
    languageButton->_languageImage = markImage;
    languageButton->_activeColor = TextOnPanel();
    languageButton->_notActiveColor = TextOnPanelSecondary();
    // The cast picks the SetLanguage overload without arguments, the form a click handler needs.
    button->AddListener(languageButton,
                        static_cast<void (LanguageButton::*)()>(&LanguageButton::SetLanguage));
    return root->GetGameObject();
}

LanguagesManager* BuildLanguageList(engine::Transform* parent, const LanguageListLook& look) {
    // The manager fills the list when created, so its fields are set while it is inactive.
    engine::RectTransform* holder = StretchedRect("LanguageList", parent);
    holder->GetGameObject()->SetActive(false);
    engine::RectTransform* grid = StretchedRect("Languages", holder);
    auto* layout = grid->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(look.ButtonSize);
    layout->SetSpacing(look.Spacing);
    layout->SetConstraint(engine::GridLayoutGroup::ConstraintKind::FixedColumnCount, look.Columns);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* manager = holder->GetGameObject()->AddComponent<LanguagesManager>();
    manager->_languages = grid;
    manager->_languagesList = MultiLanguage::Languages::Load();
    // The look is captured by value because the parameter may refer to a temporary, such as the
    // default argument, while the manager keeps the factory. NamePreset is copied as a bare
    // pointer, so its text must outlive the list; a string literal does.
    manager->_languageButtonTemplate = [look](engine::Transform* under) {
        return BuildLanguageButton(under, look.ButtonSize, look.NamePreset);
    };
    holder->GetGameObject()->SetActive(true);
    return manager;
}

}  // namespace app

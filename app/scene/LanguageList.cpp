/*
 * Builds the grid of languages and the button used for one entry in it. BuildLanguageList creates
 * a holder, lays out an empty grid inside it, and gives the manager that grid, the language asset
 * and a callback into BuildLanguageButton before switching the holder on. A press on a finished
 * button runs SetLanguage on the LanguageButton of the same object, which also receives the label
 * and the check mark.
 */
#include "app/scene/LanguageList.h"

#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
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
    // A rounded tile like every button of the settings, the name in ink on it.
    engine::Image* face = MakeBox("LanguageButton", parent, SecondaryButton(), BUTTON_CORNER_SCALE);
    auto* root = static_cast<engine::RectTransform*>(face->GetTransform());
    root->SetSizeDelta(size);
    auto* button = root->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(face);

    // The current language: a check mark at the tile's right end.
    const float markSize = LANGUAGE_MARK_SIZE;
    engine::Image* markImage = MakePicture("Mark", root, "sprites/icon_check");
    Place(static_cast<engine::RectTransform*>(markImage->GetTransform()), {1, 0.5f},
          {-BUTTON_CAPTION_INSET, 0}, {markSize, markSize});

    engine::RectTransform* name = StretchedRect("Name", root);
    name->SetOffsetMin({BUTTON_CAPTION_INSET + LANGUAGE_NAME_INSET, 0});
    // The right inset adds up the caption inset, the mark and a gap: with 30, 40 and 10 the name
    // ends 80 before the tile's right edge, clear of the check mark. It is negative because the
    // offset is measured from that edge.
    name->SetOffsetMax({-(BUTTON_CAPTION_INSET + markSize + LANGUAGE_NAME_MARK_GAP), 0});
    auto* label = name->GetGameObject()->AddComponent<MultiLanguage::MultiLanguageText>();
    label->SetFontStylePreset(MultiLanguage::FontStylePreset::Load(namePreset));
    label->ApplyFontStylePreset(false);
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    // A long name (Bahasa Indonesia) shrinks to fit its button on one line instead of running
    // past it.
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    label->SetResizeTextForBestFit(true);
    // The upper bound is read back from the label, so the preset has to be applied before this
    // line.
    label->SetBestFitRange(SMALL_SIZE, label->GetFontSize());
    label->SetRaycastTarget(false);

    auto* languageButton = root->GetGameObject()->AddComponent<LanguageButton>();
    languageButton->Bind({._languageText = label,
                          ._languageImage = markImage,
                          ._activeColor = TextOnPanel(),
                          ._notActiveColor = TextOnPanel()});
    // The cast picks the SetLanguage that takes no arguments.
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
    // The callback copies look, because the caller's object, such as the default argument, may be
    // gone when a button is made. The copy holds only the pointer in NamePreset, so that string
    // has to outlive the callback; a literal does.
    manager->Bind({._languageButtonTemplate =
                       [look](engine::Transform* under) {
                           return BuildLanguageButton(under, look.ButtonSize, look.NamePreset);
                       },
                   ._languages = grid,
                   ._languagesList = MultiLanguage::Languages::Load()});
    holder->GetGameObject()->SetActive(true);
    return manager;
}

}  // namespace app

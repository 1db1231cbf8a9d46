/*
 * Builds the two selection screens, the list of packages and the grid of levels. A panel builder
 * creates the header and an empty container with a layout group, then hands that container to a
 * manager on the panel together with a Prefab wrapping one of the row or cell builders. Those
 * builders create the widgets first, then bind them to a controller on the same object and connect
 * the button's click to it. Look and placement are decided here, while the controllers and
 * managers receive the widgets they work on.
 */
#include "app/scene/Panels.h"

#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "localisation/TranslationKeys.h"
#include "screens/LevelController.h"
#include "screens/LevelsManager.h"
#include "screens/PackageController.h"
#include "screens/PackagesManager.h"
#include "screens/PressScale.h"
#include "services/PlaySoundButton.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;

// The list area of a panel: below the header, above the bottom margin.
RectTransform* ListArea(const std::string& name, RectTransform* panel, float top) {
    // The anchors span the whole panel, so the area follows the panel's size and the offsets below
    // are plain insets from its edges.
    RectTransform* area = MakeRect(name, panel);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin({theme::SAFE_MARGIN, theme::SAFE_MARGIN});
    // The top inset is passed as a positive distance and negated here: a top of 300 puts the upper
    // edge 300 below the panel's.
    area->SetOffsetMax({-theme::SAFE_MARGIN, -top});
    KeepPortraitWidth(area);
    return area;
}

GameObject* BuildPackageRow(engine::Transform* parent) {
    engine::Image* card =
        MakeBox("Package", parent, theme::PanelSurface(), theme::PANEL_CORNER_SCALE);
    GameObject* row = card->GetGameObject();
    auto* rt = static_cast<RectTransform*>(card->GetTransform());
    rt->SetSizeDelta({theme::FULL_WIDTH, theme::PACKAGE_ROW_HEIGHT});
    // The list's layout group controls the height of its children and does not stretch them, so
    // the row has to state its height here; the size delta above does not tell the group anything.
    row->AddComponent<engine::LayoutElement>()->SetPreferredHeight(theme::PACKAGE_ROW_HEIGHT);
    auto* button = row->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    row->AddComponent<UITemplate::PlaySoundButton>();
    row->AddComponent<UITemplate::PressScale>()->PressedScale = theme::BUTTON_PRESSED_SCALE;

    // The difficulty's colour as a band along the left edge.
    engine::Image* band = MakeBox("Band", rt, engine::Color::White(), theme::PANEL_CORNER_SCALE);
    auto* bandRect = static_cast<RectTransform*>(band->GetTransform());
    bandRect->SetAnchors({0, 0}, {0, 1});
    bandRect->SetPivot({0, 0.5f});
    // The band is anchored along the full left edge, so a height of 0 means exactly as tall as the
    // row, while the width is absolute because both anchors share the same x.
    bandRect->SetSizeDelta({theme::PACKAGE_BAND_WIDTH * 2.4f, 0});
    // The band lies over the card, which is the button's graphic, and must let the pointer through
    // to it.
    band->SetRaycastTarget(false);

    engine::Image* emoji = MakePicture("Emoji", rt, "sprites/emoji_easy");
    Place(static_cast<RectTransform*>(emoji->GetTransform()), {0, 0.5f},
          {theme::PACKAGE_EMOJI_X, 0}, {theme::PACKAGE_EMOJI_SIZE, theme::PACKAGE_EMOJI_SIZE});
    static_cast<RectTransform*>(emoji->GetTransform())->SetPivot({0, 0.5f});

    engine::Text* name = MakeLocalisedLabel("Name", rt, "", TextRole::Heading, theme::TextOnPanel(),
                                            engine::TextAnchor::MiddleLeft);
    // Between the emoji and the check mark; a long name shrinks.
    Place(static_cast<RectTransform*>(name->GetTransform()), {0, 0.5f},
          {theme::PACKAGE_NAME.X, theme::PACKAGE_NAME.Y},
          {theme::PACKAGE_NAME.Width, theme::PACKAGE_NAME.Height});
    // With the pivot on the left edge, the X of the frame is where the text starts, whatever the
    // width of the frame.
    static_cast<RectTransform*>(name->GetTransform())->SetPivot({0, 0.5f});
    ShrinkToFit(name, TextRole::Heading);

    engine::Image* check = MakePicture("Completed", rt, "sprites/icon_check");
    Place(static_cast<RectTransform*>(check->GetTransform()), {1, 0.5f},
          {theme::PACKAGE_CHECK_X, 0}, {theme::PACKAGE_CHECK_SIZE, theme::PACKAGE_CHECK_SIZE});
    // The mark starts hidden. The controller gets its GameObject rather than its image, so it can
    // be switched on and off as a whole.
    check->GetGameObject()->SetActive(false);

    auto* controller = row->AddComponent<UITemplate::PackageController>();
    controller->Bind({._difficultyText = name,
                      ._difficultyImage = band,
                      ._emojiImage = emoji,
                      ._completedImage = check->GetGameObject()});
    // The click goes to the controller of this very row, so every row made from the template loads
    // through its own controller.
    button->AddListener(controller, &UITemplate::PackageController::LoadLevel);
    return row;
}

GameObject* BuildLevelCell(engine::Transform* parent) {
    engine::Image* disc = MakeDisc("Level", parent, engine::Color::White());
    // The disc is the surface that receives the press for the whole cell, so it has to be a
    // raycast target.
    disc->SetRaycastTarget(true);
    GameObject* cell = disc->GetGameObject();
    static_cast<RectTransform*>(disc->GetTransform())
        ->SetSizeDelta({theme::LEVEL_CELL_SIZE, theme::LEVEL_CELL_SIZE});
    auto* button = cell->AddComponent<engine::Button>();
    button->SetTargetGraphic(disc);
    cell->AddComponent<UITemplate::PlaySoundButton>();
    cell->AddComponent<UITemplate::PressScale>()->PressedScale = theme::BUTTON_PRESSED_SCALE;
    engine::Text* number =
        MakeNumberLabel("Number", disc->GetTransform(), TextRole::Heading, theme::TextOnPanel());
    // The number fills the disc, so it stays centred whatever its digits.
    static_cast<RectTransform*>(number->GetTransform())->StretchToParent();
    auto* controller = cell->AddComponent<UITemplate::LevelController>();
    // A locked cell: the number in ink on the difficulty's pale colour, and a lock badge.
    engine::Image* badge = MakeDisc("Lock", disc->GetTransform(), theme::TextOnPanel());
    // The badge hangs on the lower right corner of the cell and is pushed outwards by a tenth of
    // its size: a badge of 50 moves 5 to the right and 5 down.
    Place(static_cast<RectTransform*>(badge->GetTransform()), {1, 0},
          {theme::LEVEL_LOCK_SIZE * 0.1f, -theme::LEVEL_LOCK_SIZE * 0.1f},
          {theme::LEVEL_LOCK_SIZE, theme::LEVEL_LOCK_SIZE});
    engine::Image* lock = MakePicture("Icon", badge->GetTransform(), "sprites/icon_lock");
    // The icon is scaled from the badge, 31 for a badge of 50, so changing the badge size keeps
    // the rim around the icon in proportion.
    static_cast<RectTransform*>(lock->GetTransform())
        ->SetSizeDelta({theme::LEVEL_LOCK_SIZE * 0.62f, theme::LEVEL_LOCK_SIZE * 0.62f});
    // Hidden at first, like the check mark of a package row; the controller holds it as its lock
    // mark.
    badge->GetGameObject()->SetActive(false);
    controller->Bind({._levelText = number,
                      ._levelImage = disc,
                      ._lockMark = badge->GetGameObject(),
                      ._lockedTextColor = theme::TextOnPanel()});
    button->AddListener(controller, &UITemplate::LevelController::LoadLevel);
    return cell;
}

}  // namespace

// The Prefab stores the builder function, not a finished object, so a change to a builder reaches
// all rows made through it.
engine::Prefab MakePackageRowTemplate() { return engine::Prefab("Package", BuildPackageRow); }
engine::Prefab MakeLevelCellTemplate() { return engine::Prefab("Level", BuildLevelCell); }

GameObject* BuildPackagesPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Packages", parent);
    MakeHeader(panel, MultiLanguage::Keys::CHOOSE_DIFFICULTY, true);
    RectTransform* list = ListArea("List", panel, theme::HEADER_HEIGHT + theme::SAFE_MARGIN);
    auto* layout = list->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(theme::PACKAGE_ROW_GAP);
    layout->SetChildControlWidth(true);
    // The group sets the row heights from their preferred heights. Force expand stays off for the
    // height, otherwise a short list would spread its rows over the free space.
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::PackagesManager>();
    // The manager needs both the template and the container: one says what a row looks like, the
    // other where rows go.
    manager->RowTemplate = MakePackageRowTemplate();
    manager->Bind({._packages = list});
    return panel->GetGameObject();
}

GameObject* BuildLevelsPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Levels", parent);
    // The title names the difficulty; the levels manager writes it.
    engine::Text* title = MakeHeader(panel, "", true);

    // The difficulty's colour behind the counter of completed levels.
    engine::Image* badge =
        MakeBox("Badge", panel, engine::Color::White(), theme::BUTTON_CORNER_SCALE);
    // The badge sits 20 below the header and is 100 high. The grid starts 180 below the header, so
    // changing one of these numbers means checking the other.
    Place(static_cast<RectTransform*>(badge->GetTransform()), {0.5f, 1},
          {0, -theme::HEADER_HEIGHT - 20}, {360, 100});
    badge->SetRaycastTarget(false);
    engine::Text* counter =
        MakeNumberLabel("Completed", badge->GetTransform(), TextRole::Body, engine::Color::White());
    static_cast<RectTransform*>(counter->GetTransform())->StretchToParent();

    RectTransform* grid = ListArea("Grid", panel, theme::HEADER_HEIGHT + 180);
    auto* layout = grid->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize({theme::LEVEL_CELL_SIZE, theme::LEVEL_CELL_SIZE});
    layout->SetSpacing({theme::LEVEL_CELL_GAP, theme::LEVEL_CELL_GAP});
    // The column count is fixed, so more levels add rows and never widen the grid.
    layout->SetConstraint(engine::GridLayoutGroup::ConstraintKind::FixedColumnCount,
                          theme::LEVEL_COLUMNS);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);

    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::LevelsManager>();
    manager->CellTemplate = MakeLevelCellTemplate();
    // The title and the badge are bound too, since both depend on the difficulty and are not
    // filled in here.
    manager->Bind({._levels = grid,
                   ._currentDifficultyText = title,
                   ._completedLevelsText = counter,
                   ._levelsImage = badge});
    return panel->GetGameObject();
}

}  // namespace app

// The menus around the game: statistics and rank, the prize wheel, settings with the language
// list, the rate screen, and the tuning panel.
#include <cmath>

#include "app/scene/Gradient.h"
#include "app/scene/LanguageList.h"
#include "app/scene/Panels.h"
#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "gameplay/TestPanelScript.h"
#include "localisation/Languages.h"
#include "localisation/TranslationKeys.h"
#include "screens/MyToggle.h"
#include "screens/PressScale.h"
#include "screens/RankDisplayer.h"
#include "screens/RateManager.h"
#include "screens/SettingsManager.h"
#include "screens/StatisticController.h"
#include "screens/StatisticManager.h"
#include "screens/WheelManager.h"
#include "services/PlaySoundButton.h"
#include "shell/ChangeStateButton.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;
namespace Keys = MultiLanguage::Keys;

// The cast is unchecked: the component has to sit on a UI object whose transform is a
// RectTransform.
RectTransform* RectOf(engine::Component* c) {
    return static_cast<RectTransform*>(c->GetTransform());
}

// A column below the header that stacks its children from the top.
RectTransform* Column(const std::string& name, RectTransform* panel, float top, float spacing) {
    // The anchors span the panel and the offsets inset it, with top given as a positive distance
    // from the panel's upper edge. The width is then limited by KeepPortraitWidth before the
    // layout group goes on.
    RectTransform* area = MakeRect(name, panel);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin({theme::SAFE_MARGIN, theme::SAFE_MARGIN});
    area->SetOffsetMax({-theme::SAFE_MARGIN, -top});
    KeepPortraitWidth(area);
    auto* layout = area->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildControlWidth(true);
    // Heights come from the children's preferred heights, which is why rows placed in a column go
    // through FixHeight. With force expand off for the height, leftover space stays at the bottom.
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    return area;
}

// Gives an object the height a Column reads. Without a LayoutElement the column would not know the
// intended height, as it controls the size of its children itself.
void FixHeight(GameObject* go, float height) {
    go->AddComponent<engine::LayoutElement>()->SetPreferredHeight(height);
}

// A white rounded row of `height` in a column, pressable.
engine::Button* RowButton(const std::string& name, engine::Transform* parent, float height) {
    // The card is both the visible row and the button's target graphic. Callers add their own
    // labels on top and attach the listener to the returned button.
    engine::Image* card = MakeBox(name, parent, theme::PanelSurface(), theme::PANEL_CORNER_SCALE);
    // The size delta gives the row a size of its own, and FixHeight repeats the height for the
    // layout group, which overrules the size delta inside a column.
    RectOf(card)->SetSizeDelta({theme::FULL_WIDTH, height});
    FixHeight(card->GetGameObject(), height);
    auto* button = card->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    card->GetGameObject()->AddComponent<UITemplate::PlaySoundButton>();
    card->GetGameObject()->AddComponent<UITemplate::PressScale>()->PressedScale =
        theme::BUTTON_PRESSED_SCALE;
    return button;
}

// Puts a label in its row, at the frame's place from the row's left edge and middle.
void LeftLabel(engine::Text* label, const theme::LabelFrame& frame) {
    Place(RectOf(label), {0, 0.5f}, {frame.X, frame.Y}, {frame.Width, frame.Height});
    // With the pivot on the left edge, labels sharing the same frame X start at the same line even
    // when their widths differ.
    RectOf(label)->SetPivot({0, 0.5f});
}

// Adds the state changer to the button's own object, so the component the listener points at
// belongs to the same object as the button.
void ChangeStateOnClick(engine::Button* button, GameState state) {
    auto* change = button->GetGameObject()->AddComponent<ChangeStateButton>();
    // The state is captured by value, so each button keeps its own target after this function
    // returns.
    button->AddListener(change, [change, state] { change->ChangeStateTo(state); });
}

// ---------------------------------------------------------------- statistics and rank

GameObject* BuildStatisticRow(engine::Transform* parent) {
    // Builds one row of the statistics list. Captions are localised by key, while the name and the
    // two figures are plain labels handed to the controller, which also gets the band as its
    // difficulty image. Like the other row builders it returns the root, so it can be wrapped in a
    // Prefab.
    constexpr float height = theme::STAT_ROW_HEIGHT;
    engine::Button* button = RowButton("Statistic", parent, height);
    RectTransform* rt = button->GetRectTransform();

    engine::Image* band = MakeBox("Band", rt, engine::Color::White(), theme::PANEL_CORNER_SCALE);
    RectTransform* bandRect = RectOf(band);
    bandRect->SetAnchors({0, 0}, {0, 1});
    bandRect->SetPivot({0, 0.5f});
    // Anchored to the full left edge, so a height of 0 keeps the band as tall as the row and only
    // the width is set.
    bandRect->SetSizeDelta({theme::PACKAGE_BAND_WIDTH * 2.4f, 0});
    // The band covers part of the card and must not take the press from it.
    band->SetRaycastTarget(false);

    engine::Text* name = MakeNumberLabel("Name", rt, TextRole::Heading, theme::TextOnPanel(),
                                         engine::TextAnchor::MiddleLeft);
    LeftLabel(name, theme::STAT_NAME);

    engine::Text* levelsCaption =
        MakeLocalisedLabel("LevelsCaption", rt, Keys::LEVELS_COMPLETED, TextRole::Small,
                           theme::TextOnPanelSecondary(), engine::TextAnchor::MiddleLeft);
    LeftLabel(levelsCaption, theme::STAT_LEVELS_CAPTION);
    engine::Text* levels = MakeNumberLabel("Levels", rt, TextRole::Body, theme::TextOnPanel(),
                                           engine::TextAnchor::MiddleLeft);
    LeftLabel(levels, theme::STAT_LEVELS);

    engine::Text* timeCaption =
        MakeLocalisedLabel("TimeCaption", rt, Keys::AVERAGE_TIME, TextRole::Small,
                           theme::TextOnPanelSecondary(), engine::TextAnchor::MiddleLeft);
    LeftLabel(timeCaption, theme::STAT_TIME_CAPTION);
    engine::Text* time = MakeNumberLabel("Time", rt, TextRole::Body, theme::TextOnPanel(),
                                         engine::TextAnchor::MiddleLeft);
    LeftLabel(time, theme::STAT_TIME);

    auto* controller = button->GetGameObject()->AddComponent<UITemplate::StatisticController>();
    // Binding comes after all labels exist, since the controller is given pointers to them.
    controller->Bind({._difficultyText = name,
                      ._levelsText = levels,
                      ._timeText = time,
                      ._difficultyImage = band});
    button->AddListener(controller, &UITemplate::StatisticController::LoadLevel);
    return button->GetGameObject();
}

// ---------------------------------------------------------------- settings

struct Switch {
    // The part that takes the press; callers attach their listener here.
    engine::Button* Row = nullptr;
    // The part that holds the on or off state; callers hand it to the manager that reads or sets
    // it.
    engine::Toggle* Toggle = nullptr;
};

// A row with a label and a switch drawn on the right. The row's button flips the switch; the
// switch itself takes no pointer, so one press flips it once.
Switch SwitchRow(const std::string& name, engine::Transform* parent, std::string_view labelId) {
    // Creates the row, then the switch on it, then the link between the toggle's state and the two
    // pictures. Nothing here flips the switch: the caller has to attach a listener to Row that
    // does so.
    Switch s;
    s.Row = RowButton(name, parent, theme::SETTINGS_ROW_HEIGHT);
    RectTransform* rt = s.Row->GetRectTransform();
    engine::Text* label = MakeLocalisedLabel("Label", rt, labelId, TextRole::Body,
                                             theme::TextOnPanel(), engine::TextAnchor::MiddleLeft);
    LeftLabel(label, theme::SETTINGS_LABEL);

    // The switch is anchored to the middle of the right edge and set 48 inwards, so it stays at
    // the right end when the row's width changes.
    RectTransform* knobArea =
        PlacedRect("Switch", rt, {1, 0.5f}, {-48, 0}, {theme::SWITCH_WIDTH, theme::SWITCH_HEIGHT});
    // The two pictures fill the same area, one per state, and MyToggle is given both.
    engine::Image* off =
        MakeBox("Off", knobArea, theme::ButtonDisabled(), theme::BUTTON_CORNER_SCALE * 0.5f);
    RectOf(off)->StretchToParent();
    // Both pictures let the pointer through, so a press on the switch reaches the card of the row
    // underneath.
    off->SetRaycastTarget(false);
    engine::Image* on =
        MakeBox("On", knobArea, theme::PrimaryButton(), theme::BUTTON_CORNER_SCALE * 0.5f);
    RectOf(on)->StretchToParent();
    on->SetRaycastTarget(false);
    // The knob sits at the "on" end; the off picture carries its own knob at the other end.
    engine::Image* knobOn = MakeDisc("Knob", RectOf(on), engine::Color::White());
    // The knob is 16 smaller than the switch is high and 8 from the end, which leaves the same
    // margin on three sides: a switch 60 high gets a knob of 44 with 8 above, below and beside it.
    Place(RectOf(knobOn), {1, 0.5f}, {-8, 0},
          {theme::SWITCH_HEIGHT - 16, theme::SWITCH_HEIGHT - 16});
    engine::Image* knobOff = MakeDisc("Knob", RectOf(off), engine::Color::White());
    Place(RectOf(knobOff), {0, 0.5f}, {8, 0},
          {theme::SWITCH_HEIGHT - 16, theme::SWITCH_HEIGHT - 16});

    s.Toggle = knobArea->GetGameObject()->AddComponent<engine::Toggle>();
    // Without a transition the toggle does not tint anything when it is made non-interactable
    // below; the state shows through the pictures alone.
    s.Toggle->SetTransition(engine::Selectable::Transition::None);
    // Keyboard and pointer reach the row's button, never the switch itself.
    s.Toggle->SetInteractable(false);
    auto* look = knobArea->GetGameObject()->AddComponent<UITemplate::MyToggle>();
    // The label is bound along with the pictures and has a colour for each state, so the row's
    // text changes with the switch.
    look->Bind({._iconText = label,
                ._activeColor = theme::TextOnPanel(),
                ._disableColor = theme::TextOnPanelSecondary(),
                ._activeStateImage = on,
                ._disableStateImage = off,
                ._toggle = s.Toggle});
    return s;
}

// A captioned button for use inside a Column. The fixed height is needed there for the same reason
// as for a RowButton.
engine::Button* LinkRow(const std::string& name, engine::Transform* parent,
                        std::string_view captionId) {
    engine::Button* button = MakeTextButton(name, parent, captionId, ButtonStyle::Secondary);
    FixHeight(button->GetGameObject(), theme::BUTTON_HEIGHT);
    return button;
}

// ---------------------------------------------------------------- tuning

engine::Slider* TuningSlider(RectTransform* parent, const std::string& name,
                             std::string_view labelId, float y, float max, engine::Text*& value) {
    // Lays out one setting: label on the left, value on the right, track beneath them on the same
    // panel. The y is measured from the panel's top edge, so it is negative for places inside the
    // panel.
    engine::Text* label =
        MakeLocalisedLabel(name + "Label", parent, labelId, TextRole::Body,
                           theme::TextOnBackground(), engine::TextAnchor::MiddleLeft);
    Place(RectOf(label), {0, 1}, {theme::SAFE_MARGIN, y},
          {theme::TUNING_LABEL_WIDTH, theme::TUNING_ROW_HEIGHT});
    // The value label goes back to the caller through the reference, overwriting whatever the
    // pointer held. The slider itself does not write to it here, so the caller has to pass it on.
    value = MakeNumberLabel(name + "Value", parent, TextRole::Heading, theme::TextOnBackground(),
                            engine::TextAnchor::MiddleRight);
    Place(RectOf(value), {1, 1}, {-theme::SAFE_MARGIN, y},
          {theme::TUNING_VALUE_WIDTH, theme::TUNING_ROW_HEIGHT});

    // The track takes its place from the same y as the label, so moving y moves the whole setting
    // together.
    RectTransform* track = PlacedRect(name, parent, {0.5f, 1}, {0, y + theme::TUNING_TRACK_Y},
                                      {theme::FULL_WIDTH, theme::TUNING_ROW_HEIGHT});
    engine::Image* background =
        MakeBox("Track", track, theme::RoundButton(), theme::TUNING_TRACK_CORNER_SCALE);
    RectOf(background)->StretchToParent();
    // The background takes the pointer for the whole length of the track, so a press beside the
    // handle reaches the slider too.
    background->SetRaycastTarget(true);
    RectTransform* fillArea = StretchedRect("FillArea", track);
    engine::Image* fill =
        MakeBox("Fill", fillArea, theme::PrimaryButton(), theme::TUNING_TRACK_CORNER_SCALE);
    // The fill lies over the background and lets presses through to it.
    fill->SetRaycastTarget(false);
    RectTransform* handleArea = StretchedRect("HandleArea", track);
    engine::Image* handle = MakeDisc("Handle", handleArea, engine::Color::White());
    // The handle has a size of its own, while its position along the area is left to the slider.
    RectOf(handle)->SetSizeDelta({theme::TUNING_HANDLE_SIZE, theme::TUNING_HANDLE_SIZE});

    auto* slider = track->GetGameObject()->AddComponent<engine::Slider>();
    slider->SetTargetGraphic(background);
    // The slider moves these two rects itself when its value changes, so they are given a parent
    // area to move in rather than a fixed place.
    slider->SetFillRect(RectOf(fill));
    slider->SetHandleRect(RectOf(handle));
    slider->SetRange(0, max);
    // Values move in steps of 1 from 0 to max, both ends included: a max of 10 gives eleven
    // positions.
    slider->SetWholeNumbers(true);
    return slider;
}

}  // namespace

// Puts the list and its manager on the panel, and a button to the rank screen below. The rows are
// not made here; the manager gets the template and the column they go into.
GameObject* BuildStatisticsPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Statistics", parent);
    MakeHeader(panel, Keys::STATISTICS, true);
    RectTransform* list =
        Column("List", panel, theme::HEADER_HEIGHT + theme::SAFE_MARGIN, theme::PACKAGE_ROW_GAP);
    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::StatisticManager>();
    // Wraps the row builder, so what the manager receives is a recipe for rows and not an existing
    // row.
    manager->RowTemplate = engine::Prefab("Statistic", BuildStatisticRow);
    manager->Bind({._statistics = list});

    engine::Button* rank = MakeTextButton("Rank", panel, Keys::RANK, ButtonStyle::Primary);
    // The button is a child of the panel and not of the column, so the layout group does not move
    // it and it stays at the bottom edge.
    Place(rank->GetRectTransform(), {0.5f, 0}, {0, theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    ChangeStateOnClick(rank, GameState::Rank);
    return panel->GetGameObject();
}

// Draws three rings side by side, one per difficulty, and hands them to the displayer. The rings
// start empty, and the displayer is the part that holds them for filling.
GameObject* BuildRankPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Rank", parent);
    MakeHeader(panel, Keys::RANK, true);
    RectTransform* ranks = PlacedRect("Ranks", panel, {0.5f, 0.5f}, {0, theme::RANK_Y},
                                      {theme::FULL_WIDTH, theme::RANK_HEIGHT});
    auto* displayer = ranks->GetGameObject()->AddComponent<UITemplate::RankDisplayer>();
    // Colours and names are matched by index, and the same index decides the order of the rings in
    // parts. Reorder all of them together.
    const engine::Color colours[] = {theme::Hex(0x22C55E), theme::Hex(0xF59E0B),
                                     theme::Hex(0xA855F7)};
    const std::string_view names[] = {Keys::EASY, Keys::NORMAL, Keys::ADVANCE};
    UITemplate::RankDisplayer::Parts parts;
    for (int i = 0; i < 3; ++i) {
        // Centres the three columns on the middle one: with a spacing of 300 the x values are
        // -300, 0 and 300.
        const float x = (static_cast<float>(i) - 1) * theme::RANK_SPACING;
        engine::Text* name = MakeLocalisedLabel(std::string(names[i]), ranks, names[i],
                                                TextRole::Body, theme::TextOnBackground());
        Place(RectOf(name), {0.5f, 0.5f}, {x, theme::RANK_NAME_Y},
              {theme::RANK_NAME_WIDTH, theme::RANK_NAME_HEIGHT});
        ShrinkToFit(name, TextRole::Body);
        // The track has the same place and size as the ring and is created first, so it lies
        // behind and shows wherever the ring is not filled.
        engine::Image* back = MakeDisc("Track", ranks, theme::RoundButton());
        Place(RectOf(back), {0.5f, 0.5f}, {x, theme::RANK_RING_Y},
              {theme::RANK_RING_SIZE, theme::RANK_RING_SIZE});
        engine::Image* ring = MakeDisc("Rank" + std::to_string(i + 1), ranks, colours[i]);
        Place(RectOf(ring), {0.5f, 0.5f}, {x, theme::RANK_RING_Y},
              {theme::RANK_RING_SIZE, theme::RANK_RING_SIZE});
        // The ring is drawn as a sector growing from the top: a fill of 0.25 shows a quarter of
        // the disc, 1 the whole of it.
        ring->SetType(engine::Image::Type::Filled);
        ring->SetFillMethod(engine::Image::FillMethod::Radial360);
        ring->SetFillOrigin(engine::Image::Origin360::Top);
        ring->SetFillAmount(0);
        // The trophy is a child of the ring, so it is drawn over the ring and stays centred on it
        // at any fill.
        engine::Image* trophy = MakePicture("Trophy", RectOf(ring), "sprites/trophy");
        RectOf(trophy)->SetSizeDelta({theme::RANK_TROPHY_SIZE, theme::RANK_TROPHY_SIZE});
        parts._rankImages.emplace_back(ring);
    }
    // Bound once after the loop, when parts holds all three rings.
    displayer->Bind(parts);
    return panel->GetGameObject();
}

// Builds the wheel from eight sector images and eight prize labels under one rect that turns. The
// angles painted here have to agree with the angles at which the manager lets the wheel rest, as
// sector k is expected under the pointer at 45k.
GameObject* BuildWheelPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Wheel", parent);
    MakeHeader(panel, Keys::PRIZE_WHEEL, true);

    constexpr float size = theme::WHEEL_SIZE;
    RectTransform* holder =
        PlacedRect("WheelHolder", panel, {0.5f, 0.5f}, {0, theme::WHEEL_Y}, {size, size});
    // Created before the wheel, so it lies behind and shows as a border. It is wider by WHEEL_RIM
    // in total, which is half of that on each side.
    engine::Image* rim = MakeDisc("Rim", holder, engine::Color::White());
    Place(RectOf(rim), {0.5f, 0.5f}, {0, 0}, {size + theme::WHEEL_RIM, size + theme::WHEEL_RIM});
    // Sectors and prizes are children of this rect and turn with it. The rim, hub and pointer are
    // children of the holder and stand still.
    RectTransform* wheel = StretchedRect("Wheel", holder);
    // Sectors take colours in turn and start again when there are fewer than eight: with four
    // colours, sector 5 gets colour 1. The list must not be empty, as the remainder would then
    // divide by zero.
    const std::vector<engine::Color> colours = theme::WheelColours();
    for (int k = 0; k < 8; ++k) {
        // The wheel comes to rest at 45k for sector k: sector k is painted centred under the
        // pointer at the top for that angle, so the pointer never rests on a sector's edge.
        engine::Image* sector = MakeDisc("Sector" + std::to_string(k), wheel,
                                         colours[static_cast<size_t>(k) % colours.size()]);
        RectOf(sector)->StretchToParent();
        sector->SetType(engine::Image::Type::Filled);
        sector->SetFillMethod(engine::Image::FillMethod::Radial360);
        sector->SetFillOrigin(engine::Image::Origin360::Top);
        sector->SetFillClockwise(true);
        // An eighth of the circle, 45 degrees, filled clockwise from the top before the rotation
        // below is applied.
        sector->SetFillAmount(1.0f / 8);
        // Positive angles turn counterclockwise. Unrotated, the sector spans 0 to 45 degrees
        // clockwise from the top; 22.5 back centres it there, and each further k moves it 45
        // clockwise. Sector 2 gets -67.5 and is centred on the right, so a wheel turned by 90
        // brings it to the top.
        RectOf(sector)->SetLocalEulerAngles({0, 0, 22.5f - 45.0f * static_cast<float>(k)});
        // The middle of the sector as an angle for cosine and sine, counterclockwise from the
        // right: sector 0 has 90, the top, and sector 2 has 0, the right.
        const float midDegrees = 90.0f - 45.0f * static_cast<float>(k);
        const float mid = midDegrees * 3.14159265f / 180;
        engine::Text* prize =
            MakeNumberLabel("Prize", wheel, TextRole::Heading, engine::Color::White());
        Place(RectOf(prize), {0.5f, 0.5f},
              {std::cos(mid) * size * theme::WHEEL_PRIZE_RADIUS,
               std::sin(mid) * size * theme::WHEEL_PRIZE_RADIUS},
              {theme::WHEEL_PRIZE_WIDTH, theme::WHEEL_PRIZE_HEIGHT});
        RectOf(prize)->SetPivot({0.5f, 0.5f});
        // Turns the label by -45k so that it stands upright once its sector is at the top: sector
        // 2 has -90 here, which the wheel's 90 cancels.
        RectOf(prize)->SetLocalEulerAngles({0, 0, midDegrees - 90});
        // The numbers come from the manager's own table, so the painted prize cannot differ from
        // it. Index k has to match the sector's place in that table, which needs at least eight
        // entries.
        prize->SetText(std::to_string(UITemplate::WheelManager::_sectors[static_cast<size_t>(k)]));
    }
    // Created after the wheel, so it covers the point where the sectors meet.
    engine::Image* hub = MakeDisc("Hub", holder, engine::Color::White());
    Place(RectOf(hub), {0.5f, 0.5f}, {0, 0}, {theme::WHEEL_HUB_SIZE, theme::WHEEL_HUB_SIZE});
    engine::Image* pointer =
        MakePicture("Pointer", holder, "sprites/pointer", theme::Announcement());
    Place(RectOf(pointer), {0.5f, 1}, {0, theme::WHEEL_POINTER_Y},
          {theme::WHEEL_POINTER_SIZE, theme::WHEEL_POINTER_SIZE});

    engine::Text* prizeText =
        MakeNumberLabel("PrizeText", panel, TextRole::Heading, theme::Announcement());
    // The height is the bottom margin plus the Spin button plus a gap: 40, 120 and 20 put the text
    // 180 above the panel's edge, clear of the button.
    Place(RectOf(prizeText), {0.5f, 0},
          {0, theme::SAFE_MARGIN + theme::BUTTON_HEIGHT + theme::WHEEL_PRIZE_TEXT_GAP},
          {theme::FULL_WIDTH, theme::WHEEL_PRIZE_TEXT_HEIGHT});

    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::WheelManager>();
    // The speed has only a z part, as the wheel turns in the plane of the screen. Just the inner
    // wheel is handed over, so rim and pointer are not turned.
    manager->Bind({._wheelTransform = wheel,
                   ._rotateSpeed = {0, 0, theme::WHEEL_SPEED},
                   ._prizeText = prizeText});
    engine::Button* spin = MakeTextButton("Spin", panel, Keys::SPIN, ButtonStyle::Primary);
    Place(spin->GetRectTransform(), {0.5f, 0}, {0, theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    // The click goes to the manager, which holds both the wheel and the prize text.
    spin->AddListener(manager, &UITemplate::WheelManager::Spin);
    return panel->GetGameObject();
}

// Stacks switches, the language row and the link buttons in one column, in the order they are
// created. One manager on the panel receives the toggles and handles the clicks, except for the
// language row, which changes the state by itself.
GameObject* BuildSettingsPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Settings", parent);
    GameObject* go = panel->GetGameObject();
    MakeHeader(panel, Keys::SETTINGS, true);
    RectTransform* rows =
        Column("Rows", panel, theme::HEADER_HEIGHT + theme::SAFE_MARGIN, theme::SETTINGS_ROW_GAP);

    // Built inactive: the manager shows the language's name when it is first created.
    auto* manager = go->AddComponent<UITemplate::SettingsManager>();
    const Switch music = SwitchRow("Music", rows, Keys::MUSIC);
    const Switch effects = SwitchRow("Effects", rows, Keys::SOUND_EFFECTS);

    // A plain row without a switch: it shows the current language at the right and opens the list
    // of languages.
    engine::Button* language = RowButton("Language", rows, theme::SETTINGS_ROW_HEIGHT);
    engine::Text* languageLabel =
        MakeLocalisedLabel("Label", language->GetRectTransform(), Keys::LANGUAGE, TextRole::Body,
                           theme::TextOnPanel(), engine::TextAnchor::MiddleLeft);
    LeftLabel(languageLabel, theme::SETTINGS_LANGUAGE_LABEL);
    // Made as a plain label without a translation key, because its text is the language's name
    // supplied by the manager.
    engine::Text* languageName =
        MakeNumberLabel("Name", language->GetRectTransform(), TextRole::Body,
                        theme::PrimaryPressed(), engine::TextAnchor::MiddleRight);
    Place(RectOf(languageName), {1, 0.5f}, {-56, 0}, {440, theme::SETTINGS_ROW_HEIGHT});
    ChangeStateOnClick(language, GameState::Languages);

    const Switch consent = SwitchRow("PersonalisedAds", rows, Keys::PERSONALISED_ADS);

    engine::Button* feedback = LinkRow("Feedback", rows, Keys::SEND_FEEDBACK);
    engine::Button* follow = LinkRow("Follow", rows, Keys::FOLLOW_US);
    engine::Button* privacy = LinkRow("Privacy", rows, Keys::PRIVACY_POLICY);

    // The manager was added before the rows, but it can be bound only now that the toggles and the
    // language label exist.
    manager->Bind({._musicToggle = music.Toggle,
                   ._effectsToggle = effects.Toggle,
                   ._languages = MultiLanguage::Languages::Load(),
                   ._languageText = languageName,
                   ._gdprToggle = consent.Toggle});
    // The listeners go on the rows and not on the toggles, which take no input themselves.
    music.Row->AddListener(manager, &UITemplate::SettingsManager::ToggleMusic);
    effects.Row->AddListener(manager, &UITemplate::SettingsManager::ToggleEffects);
    consent.Row->AddListener(manager, &UITemplate::SettingsManager::TogglePersonalized);
    feedback->AddListener(manager, &UITemplate::SettingsManager::SendFeedback);
    follow->AddListener(manager, &UITemplate::SettingsManager::FollowUs);
    privacy->AddListener(manager, &UITemplate::SettingsManager::OpenPrivacyPolicy);
    return go;
}

// Sets the background, header and list area, then leaves the list itself to BuildLanguageList,
// which stretches it over the area.
GameObject* BuildLanguagesPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Languages", parent);
    // The list covers the settings panel it opens over.
    auto* sky = StretchedRect("Background", panel)->GetGameObject()->AddComponent<Gradient>();
    sky->Top = theme::BackgroundTop();
    sky->Bottom = theme::BackgroundBottom();
    MakeHeader(panel, Keys::CHOOSE_LANGUAGE, true);
    RectTransform* area = MakeRect("List", panel);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin({theme::SAFE_MARGIN, theme::SAFE_MARGIN});
    // The list starts one margin below the header; the negative value moves the upper edge down
    // from the panel's top.
    area->SetOffsetMax({-theme::SAFE_MARGIN, -(theme::HEADER_HEIGHT + theme::SAFE_MARGIN)});
    KeepPortraitWidth(area);
    LanguageListLook look;
    // Two columns with a gap of 30 fill the width exactly: a full width of 930 gives buttons of
    // 450, and 450 + 30 + 450 is 930. The 30 here has to equal the horizontal spacing below, and
    // the 2 the default column count of the look.
    look.ButtonSize = {(theme::FULL_WIDTH - 30) / 2, theme::BUTTON_HEIGHT};
    look.Spacing = {30, 30};
    BuildLanguageList(area, look);
    return panel->GetGameObject();
}

// Builds the dialog with five stars and a way out. The manager sits on the panel and is created
// before the stars, because their listeners and the list of stars both refer to it.
GameObject* BuildRatePanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Rate", parent);
    MakeHeader(panel, Keys::RATE_US, true);
    engine::Image* card =
        MakeBox("Dialog", panel, theme::PanelSurface(), theme::PANEL_CORNER_SCALE);
    Place(RectOf(card), {0.5f, 0.5f}, {0, theme::RATE_DIALOG_Y},
          {theme::DIALOG_WIDTH + theme::RATE_DIALOG_EXTRA_WIDTH, theme::RATE_DIALOG_HEIGHT});
    RectTransform* dialog = RectOf(card);
    // Title and prompt have room for two lines each and shrink when even two are not enough.
    engine::Text* title = MakeLocalisedLabel("Title", dialog, Keys::RATE_THE_GAME,
                                             TextRole::Heading, theme::TextOnPanel());
    Place(RectOf(title), {0.5f, 1}, {0, theme::RATE_TITLE_Y},
          {theme::DIALOG_WIDTH, theme::RATE_TITLE_HEIGHT});
    ShrinkToFit(title, TextRole::Heading);
    engine::Text* prompt = MakeLocalisedLabel("Prompt", dialog, Keys::RATE_PROMPT, TextRole::Body,
                                              theme::TextOnPanelSecondary());
    // Starts from the title's y and goes down by the title's height and a gap: -60, 150 and 20
    // give -230. A taller title therefore pushes the prompt down without a change here.
    Place(RectOf(prompt), {0.5f, 1},
          {0, theme::RATE_TITLE_Y - theme::RATE_PROMPT_GAP - theme::RATE_TITLE_HEIGHT},
          {theme::DIALOG_WIDTH, theme::RATE_PROMPT_HEIGHT});
    ShrinkToFit(prompt, TextRole::Body);

    auto* manager = panel->GetGameObject()->AddComponent<UITemplate::RateManager>();
    // The rect is exactly as wide as five stars and four gaps, so centring it centres the row of
    // stars.
    RectTransform* stars =
        PlacedRect("Stars", dialog, {0.5f, 0.5f}, {0, theme::RATE_STARS_Y},
                   {5 * theme::STAR_SIZE + 4 * theme::STAR_GAP, theme::STAR_SIZE});
    for (int k = 1; k <= 5; ++k) {
        engine::Image* star = MakePicture("Star" + std::to_string(k), stars, "sprites/icon_rate",
                                          theme::Announcement());
        // Stars step from the left end by a star and a gap: with 100 and 20 they start at 0, 120,
        // 240, 360 and 480, and the last ends at 580, the width of the rect.
        Place(RectOf(star), {0, 0.5f},
              {static_cast<float>(k - 1) * (theme::STAR_SIZE + theme::STAR_GAP), 0},
              {theme::STAR_SIZE, theme::STAR_SIZE});
        // The picture is the button's press surface, so it has to take the pointer.
        star->SetRaycastTarget(true);
        auto* button = star->GetGameObject()->AddComponent<engine::Button>();
        button->SetTargetGraphic(star);
        // The button leaves the star's colour alone; feedback on a press comes from PressScale and
        // the sound.
        button->SetTransition(engine::Selectable::Transition::None);
        star->GetGameObject()->AddComponent<UITemplate::PlaySoundButton>();
        star->GetGameObject()->AddComponent<UITemplate::PressScale>()->PressedScale =
            theme::BUTTON_PRESSED_SCALE;
        // The rating runs from 1 to 5. It is captured by value, as a reference to the loop
        // variable would be dangling by the time of the click.
        button->AddListener(manager, [manager, k] { manager->RateApp(k); });
        // Appended in rising order, so the star for rating k is at index k - 1 of the list as long
        // as it was empty before.
        manager->_stars.emplace_back(star);
    }
    engine::Button* later = MakeTextButton("NotNow", dialog, Keys::NOT_NOW, ButtonStyle::Secondary);
    Place(later->GetRectTransform(), {0.5f, 0}, {0, theme::RATE_LATER_Y},
          {theme::DIALOG_WIDTH - theme::RATE_LATER_NARROWING, theme::BUTTON_HEIGHT});
    auto* back = later->GetGameObject()->AddComponent<ChangeStateButton>();
    // Goes back to the state before this one instead of to a fixed screen, so the dialog works
    // from wherever it was opened.
    later->AddListener(back, &ChangeStateButton::ChangeStateToLast);
    return panel->GetGameObject();
}

// Builds the panel that edits the difficulty values: three difficulty buttons, three sliders with
// their values, and Apply. All of it is connected to one TestPanelScript on the panel, whose
// fields are set one by one instead of through a Bind call.
GameObject* BuildTuningPanel(RectTransform* parent) {
    RectTransform* panel = StretchedRect("Tuning", parent);
    GameObject* go = panel->GetGameObject();
    // Switched off before any component is added, so the script does not start with empty fields.
    // It is also returned switched off, and whoever opens the panel has to activate it.
    go->SetActive(false);
    // The colour fills the whole panel, which is stretched over its parent, and so hides what lies
    // behind.
    go->AddComponent<engine::Image>()->SetColor(theme::BackgroundTop());
    engine::Text* title = MakeLocalisedLabel("Title", panel, Keys::TUNING, TextRole::Heading,
                                             theme::TextOnBackground());
    Place(RectOf(title), {0.5f, 1}, {0, -theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::HEADER_HEIGHT - theme::SAFE_MARGIN});
    engine::Button* close = MakeIconButton("Back", panel, "sprites/icon_back", theme::RoundButton(),
                                           theme::TUNING_CLOSE_SIZE);
    Place(close->GetRectTransform(), {0, 1},
          {theme::SAFE_MARGIN, -theme::SAFE_MARGIN - theme::TUNING_CLOSE_DROP},
          {theme::TUNING_CLOSE_SIZE, theme::TUNING_CLOSE_SIZE});
    // The listener keeps a Ref instead of a raw pointer and tests it before use, so a click does
    // nothing if the panel no longer exists.
    engine::Ref<GameObject> self = go;
    close->AddListener(go, [self] {
        if (self) self->SetActive(false);
    });

    auto* script = go->AddComponent<TestPanelScript>();
    RectTransform* difficulties =
        PlacedRect("Difficulties", panel, {0.5f, 1},
                   {0, -theme::HEADER_HEIGHT - theme::TUNING_DIFFICULTIES_GAP},
                   {theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    // Captions and object names are matched by index, though they differ in the middle: the object
    // called Medium shows the NORMAL caption.
    const std::string_view names[] = {Keys::EASY, Keys::NORMAL, Keys::ADVANCE};
    const char* objects[] = {"Easy", "Medium", "Advance"};
    engine::Button* buttons[3] = {};
    constexpr float gap = theme::TUNING_BUTTON_GAP;
    // Three buttons and two gaps fill the width: 960 with gaps of 30 gives 300 each, at 0, 330 and
    // 660, and the last ends at 960.
    const float width = (theme::FULL_WIDTH - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i) {
        // The caption is looked up below by the child name Label, and the result is used without a
        // check. MakeTextButton therefore has to create a child of that name with a Text on it.
        buttons[i] = MakeTextButton(objects[i], difficulties, names[i], ButtonStyle::Secondary);
        Place(buttons[i]->GetRectTransform(), {0, 0.5f}, {static_cast<float>(i) * (width + gap), 0},
              {width, theme::BUTTON_HEIGHT});
        // Three in a row leave little room: the captions may come nearer the ends.
        auto* caption = RectOf(buttons[i]
                                   ->GetTransform()
                                   ->Find("Label")
                                   ->GetGameObject()
                                   ->GetComponent<engine::Text>());
        // Replaces the caption's side insets with the gap between the buttons, the same on both
        // sides so the text stays centred.
        caption->SetOffsetMin({gap, 0});
        caption->SetOffsetMax({-gap, 0});
        // The index is the difficulty passed to the script: 0 for Easy, 1 for Medium, 2 for
        // Advance. It is captured by value, so each button keeps its own.
        buttons[i]->AddListener(script, [script, i] { script->SetDifficulty(i); });
    }
    script->Easy = buttons[0];
    script->Medium = buttons[1];
    script->Advance = buttons[2];

    // TuningSlider fills these three in. They are null until then and have to be passed to the
    // script after the sliders are made.
    engine::Text* tpmValue = nullptr;
    engine::Text* ppmValue = nullptr;
    engine::Text* stimeValue = nullptr;
    // The y of the first slider, negative as it counts down from the panel's top. The others
    // follow one step lower each: with a top of -500 and a step of 200 they are at -500, -700 and
    // -900.
    const float top = -theme::HEADER_HEIGHT - theme::BUTTON_HEIGHT - theme::TUNING_SLIDERS_GAP;
    engine::Slider* tpm = TuningSlider(panel, "TimePerMatch", Keys::TIME_PER_MATCH, top,
                                       theme::TUNING_MAX_MATCH_SECONDS, tpmValue);
    engine::Slider* ppm =
        TuningSlider(panel, "PointsPerMatch", Keys::POINTS_PER_MATCH,
                     top - theme::TUNING_SLIDER_STEP, theme::TUNING_MAX_POINTS, ppmValue);
    engine::Slider* stime =
        TuningSlider(panel, "StartTime", Keys::START_TIME, top - 2 * theme::TUNING_SLIDER_STEP,
                     theme::TUNING_MAX_START_SECONDS, stimeValue);
    // Each slider is handed over with its value label further down. Keep the pairs together, since
    // swapping two would show one setting's value beside another.
    script->TPMSlider = tpm;
    script->PPMSlider = ppm;
    script->StimeSlider = stime;
    script->TPMSliderHandlerText = tpmValue;
    script->PPMSliderHandlerText = ppmValue;
    script->StimeSliderHandlerText = stimeValue;

    engine::Button* apply = MakeTextButton("Apply", panel, Keys::APPLY, ButtonStyle::Primary);
    Place(apply->GetRectTransform(), {0.5f, 0}, {0, theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    // Attached to the script, which by now holds the sliders whose values are to be applied.
    apply->AddListener(script, &TestPanelScript::ApplyParams);
    return go;
}

}  // namespace app

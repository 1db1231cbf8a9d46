/*
 * Builds the game screen, the pause dialog and the level-clear dialog, and connects their buttons
 * to the components that act on them. BuildGamePanel adds its managers first, then lets the top
 * bar, bottom bar and announcement builders create labels and buttons and hand them over. The
 * announcer's parts are gathered by two of these builders and bound only after both have run.
 * SideLayout goes last, because it looks up finished objects by path. The two dialogs share Dialog
 * and DialogButton, which supply the dimmed backdrop, the titled box and buttons placed from the
 * box's top.
 */
#include "app/scene/Panels.h"

#include "app/scene/BoardFit.h"
#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "localisation/AccessibleName.h"
#include "localisation/TranslationKeys.h"
#include "screens/GamePlayManager.h"
#include "screens/LevelClearManager.h"
#include "screens/SimpleGamePlayManager.h"
#include "screens/StageAnnouncer.h"
#include "screens/UiPelquin.h"
#include "shell/ChangeStateButton.h"
#include "shell/EventsManager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

// Makes a strip along the top or bottom edge of the panel. One y value serves as anchor and pivot,
// so the bar hangs from its own edge and grows towards the middle.
RectTransform* Bar(const std::string& name, RectTransform* panel, bool top, float height) {
    RectTransform* bar = MakeRect(name, panel);
    const float y = top ? 1.0f : 0.0f;
    bar->SetAnchors({0, y}, {1, y});
    bar->SetPivot({0.5f, y});
    bar->SetAnchoredPosition({0, top ? -theme::SAFE_MARGIN : theme::SAFE_MARGIN});
    // The width is relative to the panel because the anchors span it; the height is absolute. The
    // given height counts from the panel's edge and includes the margin: with height 300 and
    // margin 40 the bar is 260 high, starts 40 in and ends at 300.
    bar->SetSizeDelta({-2 * theme::SAFE_MARGIN, height - theme::SAFE_MARGIN});
    return bar;
}

// Places a label so that its pivot point lies at the position, counted from the anchor. It returns
// the label, so calls can wrap the Make functions in one expression.
engine::Text* PlaceLabel(engine::Text* label, engine::Vector2 anchor, engine::Vector2 pivot,
                         engine::Vector2 position, engine::Vector2 size) {
    auto* rt = static_cast<RectTransform*>(label->GetTransform());
    Place(rt, anchor, position, size);
    rt->SetPivot(pivot);
    return label;
}

// The same for a frame from the theme, which keeps position and size together.
engine::Text* PlaceLabel(engine::Text* label, engine::Vector2 anchor, engine::Vector2 pivot,
                         const theme::LabelFrame& frame) {
    return PlaceLabel(label, anchor, pivot, {frame.X, frame.Y}, {frame.Width, frame.Height});
}

// The dimmed screen behind a dialog; it also keeps presses from reaching what lies below.
RectTransform* Dialog(RectTransform* panel, std::string_view titleId) {
    StretchedRect("Dim", panel)
        ->GetGameObject()
        ->AddComponent<engine::Image>()
        ->SetColor(theme::Dim());
    // Created after the dimmed layer, so it lies over it. Only the size is set, which leaves the
    // box where a new rectangle starts.
    engine::Image* box = MakeBox("Dialog", panel, theme::PanelSurface(), theme::PANEL_CORNER_SCALE);
    auto* rt = static_cast<RectTransform*>(box->GetTransform());
    rt->SetSizeDelta({theme::DIALOG_WIDTH, theme::DIALOG_HEIGHT});
    engine::Text* title =
        MakeLocalisedLabel("Title", rt, titleId, TextRole::Heading, theme::TextOnPanel());
    PlaceLabel(title, {0.5f, 1}, {0.5f, 1}, {0, theme::DIALOG_TITLE_Y},
               {theme::DIALOG_TITLE_WIDTH, theme::DIALOG_TITLE_HEIGHT});
    return rt;
}

// Places a button by its top edge, with y counted from the dialog's top edge, so a lower button
// needs a smaller y. Callers attach the listener to the button it returns.
engine::Button* DialogButton(RectTransform* dialog, const std::string& name,
                             std::string_view caption, float y, ButtonStyle style) {
    engine::Button* button = MakeTextButton(name, dialog, caption, style);
    auto* rt = static_cast<RectTransform*>(button->GetTransform());
    Place(rt, {0.5f, 1}, {0, y}, {theme::DIALOG_BUTTON_WIDTH, theme::BUTTON_HEIGHT});
    rt->SetPivot({0.5f, 1});
    return button;
}

// Creates the badge, labels and best score, and shares them among three users: hud gets the
// running figures, manager is bound at once, and announced is only filled in, since
// BuildAnnouncement still has parts to add.
void BuildTopBar(RectTransform* panel, UITemplate::UiPelquin* hud,
                 UITemplate::GamePlayManager* manager,
                 UITemplate::StageAnnouncer::Parts& announced) {
    RectTransform* bar = Bar("TopBar", panel, true, theme::TOP_BAR_HEIGHT);

    // The level badge: the difficulty's second colour as a ring round its main colour.
    engine::Image* ring = MakeDisc("LevelBadge", bar, engine::Color::White());
    Place(static_cast<RectTransform*>(ring->GetTransform()), {0, 1}, {0, 0},
          {theme::LEVEL_BADGE_SIZE, theme::LEVEL_BADGE_SIZE});
    // A child of the ring, so the two move as one. Taking the ring width off twice leaves it
    // showing on both sides: a badge of 150 with a ring of 10 gives a disc of 130. Both start
    // white and are handed on below to be coloured.
    engine::Image* disc = MakeDisc("Disc", ring->GetTransform(), engine::Color::White());
    disc->GetRectTransform()->SetSizeDelta({theme::LEVEL_BADGE_SIZE - 2 * theme::LEVEL_BADGE_RING,
                                            theme::LEVEL_BADGE_SIZE - 2 * theme::LEVEL_BADGE_RING});
    engine::Text* level =
        MakeNumberLabel("Level", disc->GetTransform(), TextRole::Heading, engine::Color::White());
    static_cast<RectTransform*>(level->GetTransform())->StretchToParent();

    engine::Text* difficulty =
        PlaceLabel(MakeLocalisedLabel("Difficulty", bar, "", TextRole::ButtonCaption,
                                      theme::TextOnBackground(), TextAnchor::MiddleLeft),
                   {0, 1}, {0, 1}, theme::HUD_DIFFICULTY);
    // Names of a difficulty differ in length between languages, so the text may shrink as far as
    // SMALL_SIZE to stay in its frame.
    difficulty->SetResizeTextForBestFit(true);
    difficulty->SetBestFitRange(theme::SMALL_SIZE, theme::BODY_SIZE);
    engine::Text* stage =
        PlaceLabel(MakeLocalisedLabel("Stage", bar, "", TextRole::Small,
                                      theme::TextOnBackgroundSecondary(), TextAnchor::MiddleLeft),
                   {0, 1}, {0, 1}, theme::HUD_STAGE);

    engine::Text* timer =
        PlaceLabel(MakeNumberLabel("Timer", bar, TextRole::Timer, theme::TextOnBackground()),
                   {0.5f, 1}, {0.5f, 1}, theme::HUD_TIMER);
    engine::Text* score = PlaceLabel(
        MakeLocalisedLabel("Score", bar, "", TextRole::ButtonCaption, theme::TextOnBackground()),
        {0.5f, 1}, {0.5f, 1}, theme::HUD_SCORE);
    // The frame is fixed while the wording and the figure change, so the text is allowed to shrink
    // here as well.
    score->SetResizeTextForBestFit(true);
    score->SetBestFitRange(theme::SMALL_SIZE, theme::BODY_SIZE);

    engine::Image* trophy = MakePicture("Trophy", bar, "sprites/trophy");
    Place(static_cast<RectTransform*>(trophy->GetTransform()), {1, 1}, {0, theme::HUD_TROPHY_Y},
          {theme::HUD_ICON_SIZE, theme::HUD_ICON_SIZE});
    engine::Text* best =
        PlaceLabel(MakeNumberLabel("Best", bar, TextRole::Body, theme::TextOnBackgroundSecondary(),
                                   TextAnchor::MiddleRight),
                   {1, 1}, {1, 1}, theme::HUD_BEST);
    best->SetFontStyle(engine::FontStyle::Bold);
    PlaceLabel(MakeLocalisedLabel("BestWord", bar, MultiLanguage::Keys::BEST, TextRole::Small,
                                  theme::TextOnBackgroundSecondary(), TextAnchor::MiddleRight),
               {1, 1}, {1, 1}, theme::HUD_BEST_WORD);

    // What the bare numbers mean, for a player who hears the screen instead of seeing it.
    for (const auto& [label, key] :
         {std::pair{level, MultiLanguage::Keys::LEVEL}, std::pair{timer, MultiLanguage::Keys::TIME},
          std::pair{best, MultiLanguage::Keys::BEST}}) {
        // The three labels in the list are those made as bare numbers. The score is left out
        // because it is a localised label.
        label->GetGameObject()->AddComponent<MultiLanguage::AccessibleName>()->TranslateId = key;
    }

    hud->ScoreText = score;
    hud->HighscoreText = best;
    hud->TimerText = timer;
    // The inner disc takes the main colour and the ring the second one; swapping them would turn
    // the badge inside out. The announcer receives the same two images and the same difficulty
    // label below, so both components can write to them.
    manager->Bind({._mainImageLevel = disc,
                   ._secondImageLevel = ring,
                   ._textLevel = level,
                   ._difficultyText = difficulty});
    announced._difficultyText = difficulty;
    announced._stageText = stage;
    hud->ScoreCountSeconds = theme::SCORE_COUNT_SECONDS;
    announced._mainImage = disc;
    announced._secondImage = ring;
}

// Lays out pause at the left, look in the middle and restart at the right, and connects each to a
// different component.
void BuildBottomBar(RectTransform* panel, UITemplate::GamePlayManager* manager) {
    RectTransform* bar = Bar("BottomBar", panel, false, theme::BOTTOM_BAR_HEIGHT);
    const float size = theme::ROUND_BUTTON_SIZE;

    engine::Button* pause =
        MakeIconButton("Pause", bar, "sprites/icon_pause", theme::RoundButton(), size);
    Place(static_cast<RectTransform*>(pause->GetTransform()), {0, 0.5f}, {0, 0}, {size, size});
    // The component sits on the bar, while the listener is added to the pause button inside it.
    auto* events = bar->GetGameObject()->AddComponent<EventsManager>();
    pause->AddListener(events, &EventsManager::HandlePause);

    // Larger than its neighbours by LOOK_BUTTON_SCALE. The same product is used for making and for
    // placing it, and the two must stay equal.
    engine::Button* look = MakeIconButton("Look", bar, "sprites/icon_look", theme::PrimaryButton(),
                                          size * theme::LOOK_BUTTON_SCALE);
    Place(static_cast<RectTransform*>(look->GetTransform()), {0.5f, 0.5f}, {0, 0},
          {size * theme::LOOK_BUTTON_SCALE, size * theme::LOOK_BUTTON_SCALE});
    // A child of the look button at its lower right corner, so the badge goes along when the
    // button is moved for a screen on its side.
    engine::Image* video = MakePicture("Video", look->GetTransform(), "sprites/icon_video");
    Place(static_cast<RectTransform*>(video->GetTransform()), {1, 0}, theme::LOOK_VIDEO_BADGE,
          {theme::HUD_ICON_SIZE, theme::HUD_ICON_SIZE});
    auto* skip = look->GetGameObject()->AddComponent<UITemplate::SimpleGamePlayManager>();
    look->AddListener(skip, &UITemplate::SimpleGamePlayManager::Skip);

    engine::Button* restart =
        MakeIconButton("Restart", bar, "sprites/icon_restart", theme::RoundButton(), size);
    Place(static_cast<RectTransform*>(restart->GetTransform()), {1, 0.5f}, {0, 0}, {size, size});
    // Restart goes to the game's manager directly, whereas the button in the pause dialog goes
    // through EventsManager.
    restart->AddListener(manager, &UITemplate::GamePlayManager::Restart);
}

// Makes the pill and its text, adds both to the parts begun by BuildTopBar and leaves the pill
// hidden.
void BuildAnnouncement(RectTransform* panel, UITemplate::StageAnnouncer::Parts& announced) {
    engine::Image* pill =
        MakeBox("Announcement", panel, theme::Announcement(), theme::BUTTON_CORNER_SCALE);
    // Over the bottom bar, so the board stays in sight while it is revealed; presses pass
    // through to the buttons below.
    Place(pill->GetRectTransform(), {0.5f, 0}, {0, theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::BOTTOM_BAR_HEIGHT - theme::SAFE_MARGIN});
    auto* rt = pill->GetRectTransform();
    pill->SetRaycastTarget(false);
    engine::Text* text =
        MakeLocalisedLabel("Text", rt, "", TextRole::Heading, theme::TextOnPanel());
    auto* textRect = static_cast<RectTransform*>(text->GetTransform());
    textRect->StretchToParent();
    // On stretched anchors a negative width narrows the text against the pill. The value is the
    // total for both sides: an inset of 80 leaves 40 free at each end.
    textRect->SetSizeDelta({-theme::ANNOUNCEMENT_TEXT_INSET, 0});
    text->SetResizeTextForBestFit(true);
    text->SetBestFitRange(theme::SMALL_SIZE, theme::HEADING_SIZE);
    announced._announcement = pill->GetGameObject();
    announced._announcementText = text;
    // Only the pill's object is switched off; the announcer sits on the panel and stays active to
    // show it.
    pill->GetGameObject()->SetActive(false);
}

// On a screen on its side: the countdown and score under the level badge, the look button above
// restart, the stage's announcement above pause, and the board as tall as the panel between
// them.
void SideLayout(RectTransform* panel, BoardFit* fit) {
    // Moves nothing itself: it records sizes and places in BoardFit, so the upright layout built
    // before stays as it is.
    fit->SideColumnWidth = theme::SIDE_COLUMN_WIDTH;
    // Half the margin above and below: on a phone on its side every row counts.
    fit->SideRoomHeight = theme::REFERENCE_HEIGHT - theme::BANNER_HEIGHT - theme::SAFE_MARGIN;
    // The middle of the side column as seen from inside the top bar, which already starts one
    // margin in. With a column of 400 and a margin of 40 that is 160 in the bar, or 200 from the
    // panel's edge.
    const float centre = theme::SIDE_COLUMN_WIDTH / 2 - theme::SAFE_MARGIN;
    // Half the difference to a round button is used as a shift below, so that the larger button
    // stands centred over restart: a size of 200 gives 220 and a shift of 10.
    const float look = theme::ROUND_BUTTON_SIZE * 1.1f;
    // The column less a margin on both sides, 320 for a column of 400 and a margin of 40. It is
    // the announcement's width; that object hangs from the panel, not from a bar, so its x
    // includes the margin.
    const float inner = theme::SIDE_COLUMN_WIDTH - 2 * theme::SAFE_MARGIN;
    // The paths are built from the names given to Bar and to the pieces in the builders above, so
    // renaming one of those means changing it here too. Only the announcement gets a size of its
    // own; the others carry zeros.
    const struct {
        const char* Path;
        engine::Vector2 Anchor, Position, Size;
    } places[] = {
        {"TopBar/Timer", {0, 1}, {centre - 170, -theme::LEVEL_BADGE_SIZE - 60}, {}},
        {"TopBar/Score", {0, 1}, {centre - 260, -theme::LEVEL_BADGE_SIZE - 220}, {}},
        {"BottomBar/Look",
         {1, 0},
         {(look - theme::ROUND_BUTTON_SIZE) / 2, theme::ROUND_BUTTON_SIZE + 80},
         {}},
        {"Announcement",
         {0, 0},
         {theme::SAFE_MARGIN, theme::ROUND_BUTTON_SIZE + 160},
         {inner, theme::BOTTOM_BAR_HEIGHT - theme::SAFE_MARGIN}},
    };
    for (const auto& p : places) {
        // Find may come back with nothing, and the cast then gives null as well, so an object that
        // is not there is passed over and the rest are still recorded.
        auto* rt = dynamic_cast<RectTransform*>(panel->Find(p.Path));
        if (rt) fit->SidePlaces.push_back({rt, p.Anchor, p.Position, p.Size});
    }
}

}  // namespace

// Assembles the game screen and returns the panel, the board rectangle and the HUD. The board is
// left empty here.
GamePanelParts BuildGamePanel(RectTransform* parent) {
    GamePanelParts parts;
    RectTransform* panel = MakePanel("Game", parent);
    parts.Panel = panel->GetGameObject();
    // Both components are added before any buttons or labels, because the builders below need the
    // manager to bind parts and listeners to it.
    auto* manager = parts.Panel->AddComponent<UITemplate::GamePlayManager>();
    auto* announcer = parts.Panel->AddComponent<UITemplate::StageAnnouncer>();

    RectTransform* board = MakeRect("Board", panel);
    board->SetSizeDelta({theme::BOARD_WIDTH, theme::BOARD_HEIGHT});
    // Centres the board in the room between the bars. With a bottom bar of 200 and a top bar of
    // 300 the offset is -50, so the board moves down, away from the taller bar.
    board->SetAnchoredPosition({0, (theme::BOTTOM_BAR_HEIGHT - theme::TOP_BAR_HEIGHT) / 2});
    auto* fit = board->GetGameObject()->AddComponent<BoardFit>();
    fit->RoomHeight = theme::BOARD_HEIGHT;
    fit->SideMargin = theme::SAFE_MARGIN;
    parts.Board = board;

    // The HUD follows the game from the canvas, so the best score is current on every screen.
    parts.Hud = parent->GetGameObject()->AddComponent<UITemplate::UiPelquin>();
    // Filled in two steps: BuildTopBar adds the badge images, the difficulty and the stage, and
    // BuildAnnouncement adds the pill and its text. Binding before both have run would hand over
    // incomplete parts.
    UITemplate::StageAnnouncer::Parts announced;
    BuildTopBar(panel, parts.Hud, manager, announced);
    BuildBottomBar(panel, manager);
    // Called after the bottom bar, so that the pill lies over it.
    BuildAnnouncement(panel, announced);
    announcer->Bind(announced);
    announcer->StageHighlight = theme::Victory();
    announcer->StagePulseSeconds = theme::STAGE_PULSE_SECONDS;
    announcer->AnnouncementSeconds = theme::ANNOUNCEMENT_SECONDS;
    // Has to follow the three builders, since it finds the timer, score, look button and
    // announcement by path.
    SideLayout(panel, fit);
    return parts;
}

// Builds the pause dialog. Continue and restart share one EventsManager on the panel, and home
// asks for a change of state instead.
GameObject* BuildPausePanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("Pause", parent);
    RectTransform* dialog = Dialog(panel, MultiLanguage::Keys::PAUSED);
    auto* events = panel->GetGameObject()->AddComponent<EventsManager>();
    DialogButton(dialog, "Continue", MultiLanguage::Keys::RESUME, theme::PAUSE_CONTINUE_Y,
                 ButtonStyle::Primary)
        ->AddListener(events, &EventsManager::HandleContinue);
    DialogButton(dialog, "Restart", MultiLanguage::Keys::RESTART, theme::PAUSE_RESTART_Y,
                 ButtonStyle::Secondary)
        ->AddListener(events, &EventsManager::HandleRestart);
    engine::Button* home = DialogButton(dialog, "Home", MultiLanguage::Keys::HOME,
                                        theme::PAUSE_HOME_Y, ButtonStyle::Secondary);
    // The component lives on the home button, and the lambda keeps a pointer to it with the target
    // state written in.
    auto* change = home->GetGameObject()->AddComponent<ChangeStateButton>();
    home->AddListener(change, [change] { change->ChangeStateTo(GameState::Home); });
    return panel->GetGameObject();
}

// Builds the dialog between two levels: the ghost, a button for the next level and one for home.
GameObject* BuildLevelClearPanel(RectTransform* parent) {
    RectTransform* panel = MakePanel("LevelClear", parent);
    RectTransform* dialog = Dialog(panel, MultiLanguage::Keys::LEVEL_CLEAR);
    engine::Image* ghost = MakePicture("Ghost", dialog, "sprites/ghost");
    Place(ghost->GetRectTransform(), {0.5f, 1}, {0, theme::LEVEL_CLEAR_GHOST_Y},
          {theme::LEVEL_CLEAR_GHOST_SIZE, theme::LEVEL_CLEAR_GHOST_SIZE});
    // Hangs the picture by its top edge like the title and buttons, so the vertical positions in
    // this dialog are all counted the same way.
    ghost->GetRectTransform()->SetPivot({0.5f, 1});
    // Sits on the panel, and so outlasts a rebuild of the dialog's contents; the next button calls
    // it directly, without an EventsManager.
    auto* clear = panel->GetGameObject()->AddComponent<UITemplate::LevelClearManager>();
    DialogButton(dialog, "Next", MultiLanguage::Keys::NEXT_LEVEL, theme::LEVEL_CLEAR_NEXT_Y,
                 ButtonStyle::Primary)
        ->AddListener(clear, &UITemplate::LevelClearManager::NextLevel);
    engine::Button* home = DialogButton(dialog, "Home", MultiLanguage::Keys::HOME,
                                        theme::LEVEL_CLEAR_HOME_Y, ButtonStyle::Secondary);
    // Wired as in the pause dialog, so leaving for home is the same change of state from both.
    auto* change = home->GetGameObject()->AddComponent<ChangeStateButton>();
    home->AddListener(change, [change] { change->ChangeStateTo(GameState::Home); });
    return panel->GetGameObject();
}

}  // namespace app

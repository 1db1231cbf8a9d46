/*
 * Builds the home screen as a tree of UI objects: a full-screen tap area, the ghost, the title,
 * the best score, two start buttons and a bottom row of round menu buttons. BuildHomePanel lays
 * these out from top to bottom of the tree with the small helpers above it, then wires them
 * together. Presses leave the panel either as a GameState change through a ChangeStateButton, or
 * through the managers placed on the button group and on the panel. Components that refer to
 * others are added after them, so HomeUiManager, which needs the ghost and the start buttons,
 * comes last.
 */
#include "app/scene/Panels.h"

#include <memory>

#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/resources/Resources.h"
#include "localisation/AccessibleName.h"
#include "localisation/TranslationKeys.h"
#include "shell/ChangeStateButton.h"
#include "shell/EventsManager.h"
#include "shell/GhostAnimatorController.h"
#include "shell/HomeUiManager.h"
#include "shell/StartButtonsController.h"

namespace app {
namespace {

using engine::RectTransform;

// Reads the file anew on each call and yields null when the asset does not resolve, so callers
// test the result before using it.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& asset) {
    auto path = engine::Resources::Current().ResolvePath(asset, {".json"});
    return path ? engine::AnimationClip::LoadFromFile(*path) : nullptr;
}

// The ghost hangs from a point at 70% of the panel's height, the same anchor the title and best
// score use, so the three keep their spacing when the panel's height changes.
GhostAnimatorController* BuildGhost(RectTransform* panel) {
    engine::Image* ghost = MakePicture("Ghost", panel, "sprites/ghost");
    auto* rt = static_cast<RectTransform*>(ghost->GetTransform());
    rt->SetAnchors({0.5f, 0.7f}, {0.5f, 0.7f});
    rt->SetSizeDelta({theme::GHOST_SIZE, theme::GHOST_SIZE});
    rt->SetAnchoredPosition({theme::HOME_GHOST_X, theme::HOME_GHOST_Y});
    engine::GameObject* go = ghost->GetGameObject();
    // "GhostNull" and the ghost's float; the flight is added as a third clip at run time.
    auto* animation = go->AddComponent<engine::Animation>();
    animation->SetPlayAutomatically(false);
    // A clip that fails to load is left out, and its name is then not registered on the animation;
    // the panel is still built.
    if (auto still = Clip("animations/ghost")) animation->AddClip(still, "GhostNull");
    if (auto floating = Clip("animations/ghost_float")) animation->AddClip(floating, "GhostFloat");
    // The default clip is an empty one made in code, so it depends on no asset.
    animation->SetClip(std::make_shared<engine::AnimationClip>("scaledGhost"));
    return go->AddComponent<GhostAnimatorController>();
}

// The caption is a translation key. With anchor and pivot both in the middle, y is the distance
// from the group's centre to the button's centre, positive upwards.
engine::Button* StartButton(const std::string& name, RectTransform* group, std::string_view caption,
                            float y, ButtonStyle style) {
    engine::Button* button = MakeTextButton(name, group, caption, style);
    Place(static_cast<RectTransform*>(button->GetTransform()), {0.5f, 0.5f}, {0, y},
          {theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    static_cast<RectTransform*>(button->GetTransform())->SetPivot({0.5f, 0.5f});
    AddButtonAnimator(button);
    return button;
}

// x is a fraction of the row's width, not a distance: 0.25 puts the anchor a quarter of the way
// along, whatever the screen's width. Both anchors are the same point, so the button keeps its
// size instead of stretching with the row.
void RoundStateButton(RectTransform* row, const std::string& name, const std::string& icon,
                      GameState state, float x) {
    engine::Button* button =
        MakeIconButton(name, row, icon, theme::RoundButton(), theme::ROUND_BUTTON_SIZE);
    auto* rt = static_cast<RectTransform*>(button->GetTransform());
    rt->SetAnchors({x, 0.5f}, {x, 0.5f});
    auto* change = button->GetGameObject()->AddComponent<ChangeStateButton>();
    // The pointer and the state are captured by value because these locals are gone by the time
    // the button is pressed.
    button->AddListener(change, [change, state] { change->ChangeStateTo(state); });
}

}  // namespace

HomePanelParts BuildHomePanel(RectTransform* parent) {
    HomePanelParts parts;
    RectTransform* panel = MakePanel("Home", parent, "animations/home_panel");
    parts.Panel = panel->GetGameObject();

    // Taps anywhere on the screen count toward a replay of the intro.
    RectTransform* tapArea = StretchedRect("TapArea", panel);
    auto* tapImage = tapArea->GetGameObject()->AddComponent<engine::Image>();
    // The image is there to give the tap button an area to be hit; its clear colour keeps it out
    // of sight.
    tapImage->SetColor(engine::Color::Clear());
    auto* tap = tapArea->GetGameObject()->AddComponent<engine::Button>();
    tap->SetTransition(engine::Selectable::Transition::None);

    GhostAnimatorController* ghost = BuildGhost(panel);

    engine::Text* title = MakeLocalisedLabel("Title", panel, MultiLanguage::Keys::GHOST_PAIRS,
                                             TextRole::Title, theme::TextOnBackground());
    Place(static_cast<RectTransform*>(title->GetTransform()), {0.5f, 0.7f},
          {0, theme::HOME_TITLE_Y}, {theme::FULL_WIDTH, theme::HOME_TITLE_HEIGHT});
    static_cast<RectTransform*>(title->GetTransform())->SetPivot({0.5f, 0.5f});
    // Some languages name the game in two words too long for one line at full size.
    title->SetResizeTextForBestFit(true);
    // The text shrinks no further than heading size, which keeps it larger than body text.
    title->SetBestFitRange(theme::HEADING_SIZE, theme::TITLE_SIZE);

    RectTransform* best = PlacedRect("Best", panel, {0.5f, 0.7f}, {0, theme::HOME_BEST_Y},
                                     {theme::FULL_WIDTH, theme::HOME_BEST_HEIGHT});
    best->SetPivot({0.5f, 0.5f});
    engine::Image* trophy = MakePicture("Trophy", best, "sprites/trophy");
    Place(static_cast<RectTransform*>(trophy->GetTransform()), {0.5f, 0.5f},
          {theme::HOME_TROPHY_X, 0}, {theme::HOME_TROPHY_SIZE, theme::HOME_TROPHY_SIZE});
    parts.BestLabel =
        MakeNumberLabel("Score", best, TextRole::HudNumber, theme::TextOnBackgroundSecondary(),
                        engine::TextAnchor::MiddleLeft);
    Place(static_cast<RectTransform*>(parts.BestLabel->GetTransform()), {0.5f, 0.5f},
          {theme::HOME_BEST_LABEL_X, 0}, {theme::HOME_BEST_LABEL_WIDTH, theme::HOME_BEST_HEIGHT});
    // With the pivot on the left edge and left-aligned text, the number starts at the same
    // distance from the trophy however many digits it has.
    static_cast<RectTransform*>(parts.BestLabel->GetTransform())->SetPivot({0, 0.5f});
    // Shown until a score is written; BuildGameScene hands this label to the HUD as its
    // HomeHighscoreText.
    parts.BestLabel->SetText("0");
    // The trophy says it to the eye; the mirror says it in words.
    parts.BestLabel->GetGameObject()->AddComponent<MultiLanguage::AccessibleName>()->TranslateId =
        MultiLanguage::Keys::BEST_SCORE;

    RectTransform* group =
        PlacedRect("StartButtons", panel, {0.5f, 0.3f}, {0, 0},
                   {theme::FULL_WIDTH, 2 * theme::BUTTON_HEIGHT + theme::HOME_BUTTON_GAP});
    group->SetPivot({0.5f, 0.5f});
    // Half a button plus half the gap, so the pair fills the group exactly. With a height of 100
    // and a gap of 20 the group is 220 high and the offset is 60: the buttons span 10 to 110 and
    // -110 to -10.
    const float offset = (theme::BUTTON_HEIGHT + theme::HOME_BUTTON_GAP) / 2;
    engine::Button* continueButton =
        StartButton("Continue", group, MultiLanguage::Keys::CONTINUE, offset, ButtonStyle::Primary);
    engine::Button* newGame =
        StartButton("NewGame", group, MultiLanguage::Keys::NEW_GAME, -offset, ButtonStyle::Primary);
    auto* events = group->GetGameObject()->AddComponent<EventsManager>();
    continueButton->AddListener(events, &EventsManager::HandleContinue);
    auto* toPackages = newGame->GetGameObject()->AddComponent<ChangeStateButton>();
    newGame->AddListener(toPackages,
                         [toPackages] { toPackages->ChangeStateTo(GameState::Packages); });
    // Both buttons were built in the primary style; the controller receives a primary and a
    // secondary pair of colours, so it can restyle them. Keep the first pair in step with
    // ButtonStyle::Primary.
    auto* buttons = group->GetGameObject()->AddComponent<StartButtonsController>();
    buttons->Bind({._continueButton = continueButton->GetGameObject(),
                   ._newGameButton = newGame->GetGameObject(),
                   ._greenColor = theme::PrimaryButton(),
                   ._greenTextColor = engine::Color::White(),
                   ._secondaryColor = theme::SecondaryButton(),
                   ._secondaryTextColor = theme::TextOnPanel()});

    RectTransform* row = MakeRect("Menu", panel);
    row->SetAnchors({0, 0}, {1, 0});
    row->SetPivot({0.5f, 0});
    row->SetAnchoredPosition({0, theme::SAFE_MARGIN});
    // The anchors span the panel's width, so a negative width here is an inset: a margin of 40 on
    // a panel 1080 wide leaves a row of 1000, centred.
    row->SetSizeDelta({-2 * theme::SAFE_MARGIN, theme::ROUND_BUTTON_SIZE});
    KeepPortraitWidth(row);
    RoundStateButton(row, "Settings", "sprites/icon_settings", GameState::Settings,
                     theme::HOME_MENU_SETTINGS_X);
    RoundStateButton(row, "Statistics", "sprites/icon_stats", GameState::Statistics,
                     theme::HOME_MENU_STATISTICS_X);
    RoundStateButton(row, "Wheel", "sprites/icon_wheel", GameState::Wheel,
                     theme::HOME_MENU_WHEEL_X);
    RoundStateButton(row, "Rate", "sprites/icon_rate", GameState::Rate, theme::HOME_MENU_RATE_X);

    auto* home = parts.Panel->AddComponent<HomeUiManager>();
    home->Bind({._ghostAnimator = ghost, ._startButtonsController = buttons});
    // The tap area was made early, but its listener can only be attached here, once HomeUiManager
    // exists and has been bound to the ghost and the buttons.
    tap->AddListener(home, &HomeUiManager::PlayAnimationAgain);
    parts.Home = home;
    return parts;
}

}  // namespace app

/*
 * Builds a compact end-of-game panel and writes the final numbers into it. BuildEndPanel creates
 * the tree, puts an EndPanelView on its root and gives that view the two labels. ShowCircles later
 * fills them, taking the win or loss from the GameController. The button raises a restart event
 * instead of calling the view.
 */
#include "app/scene/EndPanel.h"

#include <string>

#include "app/scene/SceneParts.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/GameServices.h"
#include "shell/GameEvents.h"

namespace app {
namespace {

using engine::GameObject;
using engine::RectTransform;

// Sets only size and position; anchors and pivot stay as MakeRect leaves them.
RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                    engine::Vector2 position) {
    RectTransform* rt = MakeRect(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                    engine::Vector2 position, int fontSize, engine::Color colour) {
    engine::Text* text = MakeLabel(name, parent, fontSize, colour, engine::TextAnchor::MiddleCenter);
    auto* rt = static_cast<RectTransform*>(text->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return text;
}

}  // namespace

// Runs the base version first, then adds this panel's labels, either of which may be null. Without
// a GameController the game counts as not won, so the score takes the game-over colour.
void EndPanelView::ShowCircles(int currentScore, int recordScore) {
    EndGameManager::ShowCircles(currentScore, recordScore);
    const bool won = GameController::Instance && GameController::Instance->Win();
    if (ScoreLabel) {
        ScoreLabel->SetText(std::to_string(currentScore));
        ScoreLabel->SetColor(won ? theme::Victory() : theme::GameOver());
    }
    if (RecordLabel) RecordLabel->SetText(std::to_string(recordScore));
}

EndPanelView* BuildEndPanel(RectTransform* parent) {
    RectTransform* root = StretchedRect("EndGame", parent);
    GameObject* go = root->GetGameObject();
    // The dimmed board; it also keeps presses from reaching the cards below.
    go->AddComponent<engine::Image>()->SetColor(theme::Dim());

    RectTransform* panel = Rect("Panel", root, {theme::END_PANEL_WIDTH, theme::END_PANEL_HEIGHT}, {0, 75});
    auto* surface = panel->GetGameObject()->AddComponent<engine::Image>();
    surface->SetSprite(game_services::LoadSprite("sprites/card_frame"));
    surface->SetColor(theme::PanelSurface());

    // The view sits on the root, beside the dimming image, so switching the root off hides the
    // dimming, the card and the labels together.
    auto* view = go->AddComponent<EndPanelView>();
    // The colour is only a starting value; ShowCircles sets it again with each result.
    view->ScoreLabel = Label("Score", panel, {700, 220}, {0, 190}, theme::END_SCORE_SIZE, theme::GameOver());
    auto* star = Rect("RecordStar", panel, {90, 90}, {-90, 20})->GetGameObject()->AddComponent<engine::Image>();
    star->SetSprite(game_services::LoadSprite("sprites/trophy"));
    star->SetPreserveAspect(true);
    // The star is decoration, so it takes no presses.
    star->SetRaycastTarget(false);
    view->RecordLabel = Label("Record", panel, {300, 100}, {70, 20}, theme::END_RECORD_SIZE,
                              theme::TextOnPanelSecondary());

    RectTransform* again = Rect("PlayAgain", panel, {theme::END_BUTTON_SIZE, theme::END_BUTTON_SIZE}, {0, -210});
    auto* icon = again->GetGameObject()->AddComponent<engine::Image>();
    icon->SetSprite(game_services::LoadSprite("sprites/arrow"));
    icon->SetPreserveAspect(true);
    auto* button = again->GetGameObject()->AddComponent<engine::Button>();
    // The view is passed as the listener's target, though the lambda uses nothing from it.
    button->AddListener(view, [] { GameEvents::RestartAction(); });

    // Starts hidden; whoever holds the root has to activate it, as EndScreenSwitch does with its
    // EndPanel.
    go->SetActive(false);
    return view;
}

}  // namespace app

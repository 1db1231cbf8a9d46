/*
 * Builds the bar along the top of the game panel and keeps its score, time and best numbers
 * current. Update reads the two managers and passes each number to Show, which touches a label
 * only when its value has changed.
 */
#include "app/scene/TopBar.h"

#include <cmath>
#include <string>

#include "app/scene/SceneParts.h"
#include "app/theme/GameTheme.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameServices.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TimeManager.h"

namespace app {
namespace {

using engine::RectTransform;

engine::Text* Number(const std::string& name, RectTransform* bar, engine::Vector2 anchor,
                     engine::Vector2 size, int fontSize, engine::TextAnchor alignment) {
    engine::Text* text = MakeLabel(name, bar, fontSize, engine::Color::White(), alignment);
    auto* rt = static_cast<RectTransform*>(text->GetTransform());
    // One point serves as both anchors and pivot, so {1, 0.5} pins the label's right edge to the
    // bar's right edge, centred vertically.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    return text;
}

void Show(engine::Text* label, int value, int& shown) {
    // A missing label returns before the cache is written, so the value still counts as new once a
    // label is assigned.
    if (!label || value == shown) return;
    shown = value;
    label->SetText(std::to_string(value));
}

}  // namespace

void TopBarView::Update() {
    if (ScoreManager::Instance) {
        Show(ScoreLabel, ScoreManager::Instance->Score, _score);
        Show(BestLabel, ScoreManager::Instance->HighScore, _best);
    }
    if (TimeManager::Instance) {
        // Whole seconds left, rounded up: the bar reads 0 only when time is over.
        const float left = std::max(0.0f, TimeManager::Instance->TimerDuration());
        // With 4.2 seconds left the bar reads 5, with 0.2 it reads 1, and a negative remainder is
        // clamped to 0.
        Show(TimeLabel, engine::SaturatingInt(std::ceil(left)), _seconds);
    }
}

TopBarView* BuildTopBar(RectTransform* gamePanel) {
    RectTransform* bar = MakeRect("TopBar", gamePanel);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, -theme::SAFE_MARGIN});
    // The anchors span the parent's width, so the negative x insets the bar by one margin on each
    // side.
    bar->SetSizeDelta({-2 * theme::SAFE_MARGIN, theme::TOP_BAR_HEIGHT - theme::SAFE_MARGIN});

    auto* view = bar->GetGameObject()->AddComponent<TopBarView>();
    view->ScoreLabel = Number("Score", bar, {0, 0.5f}, {320, 120}, theme::HUD_NUMBER_SIZE,
                              engine::TextAnchor::MiddleLeft);
    view->TimeLabel = Number("Time", bar, {0.5f, 0.5f}, {360, 160}, theme::HUD_TIMER_SIZE,
                             engine::TextAnchor::MiddleCenter);
    view->BestLabel = Number("Best", bar, {1, 0.5f}, {240, 120}, theme::HUD_NUMBER_SIZE,
                             engine::TextAnchor::MiddleRight);
    // Leaves room for the star, which takes the last 72 units on the right: 90 - 72 gives a gap of
    // 18.
    static_cast<RectTransform*>(view->BestLabel->GetTransform())->SetAnchoredPosition({-90, 0});
    view->BestLabel->SetColor(theme::TextOnBackgroundSecondary());

    RectTransform* star = MakeRect("BestStar", bar);
    star->SetAnchors({1, 0.5f}, {1, 0.5f});
    star->SetPivot({1, 0.5f});
    star->SetSizeDelta({72, 72});
    star->SetAnchoredPosition({0, 0});
    auto* icon = star->GetGameObject()->AddComponent<engine::Image>();
    icon->SetSprite(game_services::LoadSprite("sprites/trophy"));
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    // Has to follow the label assignments, since Show skips null labels.
    view->Update();
    return view;
}

}  // namespace app

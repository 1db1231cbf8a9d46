/*
 * Sets up the home screen's start buttons according to whether a game is saved, and plays them in
 * and out. Enabling the object picks visibility and colours, then starts a coroutine that triggers
 * the animators in turn. ShowButton and HideButton share that coroutine's handle, so a new call
 * replaces the entries under way instead of running beside them.
 */
#include "shell/StartButtonsController.h"

#include <stdexcept>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Scores.h"

namespace {

void Style(const engine::Ref<engine::GameObject>& button, engine::Color face,
           engine::Color caption) {
    if (!button) return;
    // While the group is being activated its children are not active yet, so inactive
    // objects are searched too; the button's own face is found first.
    auto* image = button->GetComponentInChildren<engine::Image>(engine::Include::Inactive);
    if (!image) throw std::logic_error("start button " + button->GetPath() + " has no image");
    // The current alpha is kept, so recolouring does not disturb a fade.
    face.a = image->GetColor().a;
    image->SetColor(face);
    if (auto* text = button->GetComponentInChildren<engine::Text>(engine::Include::Inactive)) {
        caption.a = text->GetColor().a;
        text->SetColor(caption);
    }
}

}  // namespace

StartButtonsController::StartButtonsController() {
    DefineOperation("ShowButton", &StartButtonsController::ShowButton);
    DefineOperation("HideButton", &StartButtonsController::HideButton);
}

void StartButtonsController::OnEnable() {
    const bool save = Scores::HasSave();
    if (_continueButton) _continueButton->SetActive(save);
    if (save) {
        Style(_continueButton, _greenColor, _greenTextColor);
        Style(_newGameButton, _secondaryColor, _secondaryTextColor);
    } else {
        Style(_newGameButton, _greenColor, _greenTextColor);
    }
    ShowButton();
}

void StartButtonsController::ShowButton() {
    StopCoroutine(_showing);
    _showing = StartCoroutine(ShowButtons("show"));
}

void StartButtonsController::HideButton() {
    // Stopped before the triggers go out, or a waiting coroutine could still send "show" after
    // "hide".
    StopCoroutine(_showing);
    _showing = {};
    for (engine::Animator* animator :
         GetGameObject()->GetComponentsInChildren<engine::Animator>()) {
        animator->SetTrigger("hide");
    }
}

engine::Routine StartButtonsController::ShowButtons(std::string animation) {
    co_await engine::WaitForSeconds{engine::Time::DeltaTime()};
    // Gathered after the wait, since the children are not active yet during OnEnable. References
    // are held because a button can be destroyed during the pauses below.
    std::vector<engine::Ref<engine::Animator>> animators;
    for (engine::Animator* a : GetGameObject()->GetComponentsInChildren<engine::Animator>()) {
        animators.emplace_back(a);
    }
    for (const auto& animator : animators) {
        if (animator) animator->SetTrigger(animation);
        // A destroyed button still takes up its interval. Three animators are triggered at 0, 0.2
        // and 0.4 s after the first wait.
        co_await engine::WaitForSeconds{BUTTON_INTERVAL};
    }
}

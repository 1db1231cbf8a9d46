/*
 * Connects the steps of the home panel's intro to the ghost and the start buttons. The flight is
 * prepared from Awake or, if the ghost is not ready by then, from Start, and PlayGhost later
 * starts the wait that plays it. SetupGhost prepares no flight: it blocks the counting of taps and
 * hides the buttons, until UnlockAnimation and ShowStartButtons undo the two.
 */
#include "shell/HomeUiManager.h"

#include "engine/anim/Animator.h"

HomeUiManager::HomeUiManager() {
    DefineOperation("PlayAnimationAgain", &HomeUiManager::PlayAnimationAgain);
    DefineOperation("SetupGhost", &HomeUiManager::SetupGhost);
    DefineOperation("PlayGhost", &HomeUiManager::PlayGhost);
    DefineOperation("UnlockAnimation", &HomeUiManager::UnlockAnimation);
    DefineOperation("ShowStartButtons", &HomeUiManager::ShowStartButtons);
}

void HomeUiManager::Awake() {
    // When the panel is activated with the ghost below it, the ghost is not active yet while
    // this runs; its flight is then prepared before the panel's first frame instead.
    if (_ghostAnimator && _ghostAnimator->IsActiveAndEnabled()) {
        // Runs on the ghost's own component, not on this panel's.
        _ghostAnimator->StartCoroutine(_ghostAnimator->GhostShow());
    } else {
        _ghostPending = true;
    }
}

void HomeUiManager::Start() {
    if (!_ghostPending || !_ghostAnimator) return;
    _ghostPending = false;
    _ghostAnimator->StartCoroutine(_ghostAnimator->GhostShow());
}

void HomeUiManager::PlayAnimationAgain() {
    // Taps made while the intro is blocked are not counted; the fifth counted one resets the count
    // and fires the trigger.
    if (!_blockAnimation) ++_clicks;
    if (_clicks >= TAPS_FOR_REPLAY) {
        _clicks = 0;
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("firstShow");
    }
}

void HomeUiManager::SetupGhost() {
    _blockAnimation = true;
    if (_startButtonsController) _startButtonsController->HideButton();
}

void HomeUiManager::PlayGhost() {
    if (_ghostAnimator) _ghostAnimator->StartCoroutine(_ghostAnimator->WaitForAnim());
}

void HomeUiManager::UnlockAnimation() { _blockAnimation = false; }

void HomeUiManager::ShowStartButtons() {
    if (_startButtonsController) _startButtonsController->ShowButton();
}

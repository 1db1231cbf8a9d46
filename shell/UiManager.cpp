/*
 * Shows the panel that belongs to the current state and takes the former one away. While enabled
 * it listens to GameManager, and each change starts a coroutine that plays the old panel's exit to
 * its end, deactivates it, and only then activates the new panel and triggers its entry. The back
 * key and a move to the background become either a pause event or a back request, so the panels
 * themselves change only through the state machine's announcement.
 */
#include "shell/UiManager.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

namespace {
constexpr const char* SHOW = "show";
constexpr const char* HIDE = "hide";
constexpr const char* FIRST_SHOW = "firstShow";
}  // namespace

void UiManager::OnEnable() {
    _subscriptions += GameManager::OnGameStateChanged.Connect(this, &UiManager::OnGameStateChanged);
}

void UiManager::OnDisable() { _subscriptions.Clear(); }

// The subscription made in OnEnable must already stand, because it turns this change into the home
// panel's first show.
void UiManager::Start() { GameManager::SetGameState(GameState::Home); }

void UiManager::LateUpdate() {
    if (!engine::Input::BackReleased()) return;
    if (PauseOnBackDuringPlay && GameManager::GetGameState() == GameState::GamePlay) {
        GameEvents::PauseAction();
        // Without this return the same key release would also make a back request.
        return;
    }
    GameManager::ToLastState();
}

void UiManager::OnApplicationPause(bool) {
    // The argument is not looked at; what counts is whether the state is still GamePlay.
    if (GameManager::GetGameState() == GameState::GamePlay) GameEvents::PauseAction();
}

void UiManager::OnGameStateChanged(GameState lastState, GameState newState) {
    StartCoroutine(AnimationTransition(lastState, newState));
}

engine::Ref<engine::GameObject> UiManager::PanelOf(GameState state, const char* role) const {
    switch (state) {
        case GameState::None: return nullptr;
        case GameState::Home: return _homePanel;
        case GameState::Settings: return _settingsPanel;
        case GameState::Packages: return _packagesPanel;
        case GameState::Levels: return _levelsPanel;
        case GameState::Wheel: return _wheelPanel;
        case GameState::Statistics: return _statisticPanel;
        case GameState::Rank: return _rankPanel;
        case GameState::Pause: return _pausePanel;
        case GameState::LevelClear: return _levelClearPanel;
        case GameState::GamePlay: return _gamePanel;
        case GameState::Rate: return _ratePanel;
        case GameState::Languages: return _languagesPanel;
        case GameState::EndGame: return _endGamePanel;
        // Reached by LeaderBoard, LeaderBoards and GamePlatformMessage, and by numbers outside the
        // enum.
        default:
            throw std::out_of_range(std::string(role) +
                                    " has no panel: " + std::to_string(static_cast<int>(state)));
    }
}

engine::Animator* UiManager::AnimatorOf(engine::GameObject* panel) {
    auto* animator = panel->GetComponent<engine::Animator>();
    if (!animator) throw std::logic_error("panel " + panel->GetPath() + " has no animator");
    return animator;
}

bool UiManager::AnimationHasRun(engine::Animator* animator) {
    // Strictly above 1, so an animation standing at exactly 1.0 is waited for until a later frame.
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f;
}

engine::Routine UiManager::AnimationTransition(GameState lastState, GameState newState) {
    // The language list opens over the settings panel, which stays visible.
    engine::Ref<engine::GameObject> hiding;
    // Otherwise None gives an empty reference as well, so the first change, None to Home, has no
    // exit to wait for.
    if (!(lastState == GameState::Settings && newState == GameState::Languages)) {
        hiding = PanelOf(lastState, "lastState");
    }
    if (hiding) {
        engine::Ref<engine::Animator> animator = AnimatorOf(hiding.Get());
        animator->SetTrigger(HIDE);
        // The trigger needs a frame to take effect; checked at once, the animator could still
        // report its previous animation, which may have run long ago, and the exit would be cut
        // off.
        co_await engine::NextFrame{};
        while (animator && !AnimationHasRun(animator.Get())) co_await engine::NextFrame{};
        // Tested again because the panel may have been destroyed during the wait.
        if (hiding) hiding->SetActive(false);
    }

    engine::Ref<engine::GameObject> showing = PanelOf(newState, "newState");
    if (!showing) co_return;
    // Only the change from None to Home gets the long intro; a later return to Home uses the
    // ordinary entry.
    const char* trigger =
        newState == GameState::Home && lastState == GameState::None ? FIRST_SHOW : SHOW;
    // The panel is activated before its animator gets the trigger.
    showing->SetActive(true);
    engine::Ref<engine::Animator> animator = AnimatorOf(showing.Get());
    animator->SetTrigger(trigger);
    co_await engine::NextFrame{};
    while (animator && !AnimationHasRun(animator.Get())) co_await engine::NextFrame{};
}

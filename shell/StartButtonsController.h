#pragma once
// The home screen's start buttons: continue only with a saved game, the main choice in green
// (with a saved game New Game takes the secondary look), and their entry animations one after
// another.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wired.h"

// What the scene builds for a StartButtonsController and binds to it.
struct StartButtonsControllerParts {
    engine::Ref<engine::GameObject> _continueButton;
    engine::Ref<engine::GameObject> _newGameButton;
    // Face and caption colours of the main choice and of the secondary one.
    engine::Color _greenColor{0, 1, 0, 1};
    engine::Color _greenTextColor{1, 1, 1, 1};
    engine::Color _secondaryColor{0.9f, 0.9f, 0.95f, 1};
    engine::Color _secondaryTextColor{0.1f, 0.1f, 0.25f, 1};
};

class StartButtonsController : public engine::Component,
                               public engine::Wired<StartButtonsControllerParts> {
public:
    StartButtonsController();

    // Picks and colours the buttons, then plays them in.
    void OnEnable() override;

    void ShowButton();
    void HideButton();
    engine::Routine ShowButtons(std::string animation);

    // Seconds between two buttons' entries.
    static constexpr float BUTTON_INTERVAL = 0.2f;

private:
    // The entries under way: a hide stops them, so that no button pops in while the home
    // screen's intro keeps them hidden.
    engine::Coroutine _showing;
};

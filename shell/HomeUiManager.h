#pragma once
// The home panel's intro: prepares the ghost's flight, hides the start buttons while the intro
// runs, plays the flight, and replays the whole intro after five taps. Its operations are
// called by the panel's animation events and its tap target.

#include "engine/core/Component.h"
#include "engine/core/Wired.h"
#include "shell/GhostAnimatorController.h"
#include "shell/StartButtonsController.h"

// What the scene builds for a HomeUiManager and binds to it.
struct HomeUiManagerParts {
    engine::Ref<GhostAnimatorController> _ghostAnimator;
    engine::Ref<StartButtonsController> _startButtonsController;
};

class HomeUiManager : public engine::Component, public engine::Wired<HomeUiManagerParts> {
public:
    HomeUiManager();

    static constexpr int TAPS_FOR_REPLAY = 5;

    // Starts building the ghost's flight.
    void Awake() override;
    // Or here, when the ghost was not yet active at creation.
    void Start() override;

    void PlayAnimationAgain();
    void SetupGhost();
    void PlayGhost();
    void UnlockAnimation();
    // The intro's last step: the start buttons pop in one after another.
    void ShowStartButtons();

    bool Blocked() const { return _blockAnimation; }
    int Clicks() const { return _clicks; }

private:
    bool _blockAnimation = false;
    int _clicks = 0;
    bool _ghostPending = false;
};

#pragma once
// Gives buttons on the panels the four game events, as operations they can be bound to.

#include "engine/core/Component.h"
#include "shell/GameEvents.h"

class EventsManager : public engine::Component {
public:
    EventsManager() {
        DefineOperation("HandleContinue", &EventsManager::HandleContinue);
        DefineOperation("HandleRestart", &EventsManager::HandleRestart);
        DefineOperation("HandleSkip", &EventsManager::HandleSkip);
        DefineOperation("HandlePause", &EventsManager::HandlePause);
    }

    void HandleContinue() { GameEvents::ContinueAction(); }
    void HandleRestart() { GameEvents::RestartAction(); }
    void HandleSkip() { GameEvents::SkipAction(); }
    void HandlePause() { GameEvents::PauseAction(); }
};

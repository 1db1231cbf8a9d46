#pragma once
// Lets a button set the application state, by value or by name, or go back.

#include <string_view>

#include "engine/core/Component.h"
#include "shell/GameState.h"

class ChangeStateButton : public engine::Component {
public:
    ChangeStateButton();

    void ChangeStateTo(GameState newState);
    // The name of a state, in any case; an unknown name is logged and changes nothing.
    void ChangeStateTo(std::string_view newState);
    void ChangeStateToLast();
};

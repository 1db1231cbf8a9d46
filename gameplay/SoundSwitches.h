#pragma once
// The player's two sound switches. The settings screen raises each event once per press of a
// switch row, with the switch's new state; the controller mutes its source and stores it.

#include "engine/core/Event.h"

struct SoundSwitches {
    static inline engine::Event<bool> OnToggleMusic;    // the music switch's new state
    static inline engine::Event<bool> OnToggleEffects;  // the effects switch's new state
};

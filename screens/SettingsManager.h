#pragma once
// The settings screen. The game listens to its two switches: music and sound effects.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace UITemplate {

class SettingsManager : public engine::Component {
public:
    static inline engine::Event<bool> OnToggleMusic;    // the music switch's new state
    static inline engine::Event<bool> OnToggleEffects;  // the effects switch's new state
};

}  // namespace UITemplate

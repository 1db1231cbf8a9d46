#pragma once
// The localised name a control or a number goes by for a player who cannot see it: a round
// button that shows only an icon ("Pause"), a number whose meaning its place on screen gives
// ("Time" before the seconds left). The page's accessible mirror reads it.

#include <string>

#include "engine/core/Component.h"

namespace MultiLanguage {

class AccessibleName : public engine::Component {
public:
    // The dictionary key of the name.
    std::string TranslateId;

    // The name in the current language; empty when the dictionary lacks the key.
    std::string Text() const;
};

}  // namespace MultiLanguage

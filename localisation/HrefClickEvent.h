#pragma once
// Raised with a link's target when the player taps the link.

#include <string>

#include "engine/core/Event.h"

namespace MultiLanguage {

class HrefClickEvent : public engine::Event<const std::string&> {};

}  // namespace MultiLanguage

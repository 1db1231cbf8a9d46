#pragma once
// Small builders the game's scene code shares: rects and bold labels.

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

// A new UI object with a rect transform under `parent`.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent);
// The same, stretched over the whole parent.
engine::RectTransform* StretchedRect(const std::string& name, engine::Transform* parent);
// A bold label of `size` that the pointer passes through, on its own object under `parent`.
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, int fontSize,
                        engine::Color colour, engine::TextAnchor alignment);

}  // namespace app

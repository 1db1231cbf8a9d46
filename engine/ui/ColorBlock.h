#pragma once
// The tints a control shows in each of its states; multiplied into its target graphic's own
// colour (through Graphic::SetTint), so the colour the game chose stays underneath.

#include "engine/core/Math.h"

namespace engine {

struct ColorBlock {
    Color Normal = Color::White();
    Color Highlighted{0.96f, 0.96f, 0.96f, 1};
    Color Pressed{0.78f, 0.78f, 0.78f, 1};
    Color Selected{0.96f, 0.96f, 0.96f, 1};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
    // Scales every tint (brightens above 1).
    float ColorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;
};

}  // namespace engine

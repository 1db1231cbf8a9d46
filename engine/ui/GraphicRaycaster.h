#pragma once
// Finds the graphic the pointer hits: canvases from the top one down (higher sorting order
// first, the later one on ties), and within a canvas the graphic drawn last. A graphic counts
// when it is active and enabled, a raycast target, not under a canvas group that blocks
// raycasts, inside every RectMask2D above it, and valid at the point.

#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Scene;

class GraphicRaycaster {
public:
    static Graphic* Raycast(const Scene& scene, Vector2 screenPoint);
};

}  // namespace engine

/*
 * Turns the screen size into one factor and hands it to the canvas on the same object, which also
 * refits its root rect. Changing a setting only marks the scene changed; the new factor arrives
 * with the next Apply.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::Changed() {
    if (Scene* s = GetScene()) s->MarkChanged();
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || _referenceResolution.x <= 0 ||
        _referenceResolution.y <= 0) {
        return 1;
    }
    const float rx = screen.x / _referenceResolution.x;
    const float ry = screen.y / _referenceResolution.y;
    switch (_matchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float logWidth = std::log2(rx);
            const float logHeight = std::log2(ry);
            // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at
            // match 0.5 give 1, where a plain average gives 1.25.
            return std::exp2(logWidth + (logHeight - logWidth) * _match);
        }
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
    }
    return 1;
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    canvas->SetScaleFactor(ScaleFactorFor(Screen::Size()));
}

}  // namespace engine

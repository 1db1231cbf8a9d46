#include "app/scene/CardPictureSize.h"

#include <algorithm>
#include <cmath>

#include "app/theme/GameTheme.h"

namespace app {
namespace {

// The face of the largest card (Easy's first board, two by two), as a share of the screen's
// shorter side, given in canvas units of the reference width: in portrait the board spans the
// reference width and the face is 410 units (0.380 of the width); on a screen on its side the
// same board grown to the panel's height has a face of 0.382 of the height. The larger share
// covers both.
constexpr float LARGEST_FACE_UNITS = 413;
// Drawn up to this much larger than its pixels, a picture still looks as sharp as its text
// (the PNGs are drawn 1.28 times their size on the first board in the default window).
constexpr float STRETCH_UNSEEN = 1.3f;

}  // namespace

int CardPictureEdge(int width, int height) {
    if (width <= 0 || height <= 0) return CARD_PICTURE_PNG_EDGE;
    const float shorter = static_cast<float>(std::min(width, height));
    const int edge =
        static_cast<int>(std::ceil(shorter * LARGEST_FACE_UNITS / theme::REFERENCE_WIDTH));
    return std::clamp(edge, CARD_PICTURE_PNG_EDGE / 2, CARD_PICTURE_MAX_EDGE);
}

bool UseScalablePicture(float pictureEdge, int edge) {
    return static_cast<float>(edge) > pictureEdge * STRETCH_UNSEEN;
}

}  // namespace app

#pragma once
// The size card pictures are rasterised at: the face of the largest card any board draws on a
// screen of the given pixel size, so that a picture is never stretched much past its pixels.

namespace app {

// The card pictures' PNGs: about the face of the largest card in the default 540x960 window.
inline constexpr int CARD_PICTURE_PNG_EDGE = 160;
// No picture is rasterised larger (a 4K window): 1 MB of pixels each while it is shown.
inline constexpr int CARD_PICTURE_MAX_EDGE = 512;

// The edge in pixels of the largest card face drawn on a `width` x `height` screen, in
// [CARD_PICTURE_PNG_EDGE / 2, CARD_PICTURE_MAX_EDGE].
int CardPictureEdge(int width, int height);

// Whether a picture `pictureEdge` pixels wide would be stretched visibly to be drawn `edge`
// pixels wide, so that the scalable source should be rasterised instead.
bool UseScalablePicture(float pictureEdge, int edge);

}  // namespace app

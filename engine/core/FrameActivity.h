#pragma once
// What the game did in the current frame that can make a frame slow: counters the engine bumps
// as it goes and --frame-times reads (and clears) after each frame, to say what the worst one
// did. Plain counters on the main thread, so counting costs next to nothing.

#include <cstdint>

namespace engine {

struct FrameActivity {
    uint32_t PicturesDecoded = 0;  // pictures read from their file (PNG or SVG) this frame
    uint32_t Uploads = 0;          // textures sent to the GPU whole or in part
    uint64_t UploadedPixels = 0;
    uint32_t GlyphsRendered = 0;  // glyphs rasterised for the glyph atlas
    uint32_t SavesWritten = 0;    // the player's saved data written to storage
    bool FullRedraw = false;      // the whole target was drawn, not only changed rects
    uint32_t Graphics = 0;        // graphics drawn
    // The rects found changed since the last frame and their share of the target (a redraw is
    // full when they are too many or too large, when the order changed, or on the first frame).
    uint32_t ChangedRects = 0;
    double ChangedShare = 0;

    static FrameActivity& Current() {
        static FrameActivity current;
        return current;
    }
    // The counts so far, starting the next frame's from zero.
    static FrameActivity Take() {
        const FrameActivity taken = Current();
        Current() = {};
        return taken;
    }
};

}  // namespace engine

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
    // The whole target was drawn, not only changed rects (as every drawn frame is on a target
    // that keeps no pixels between frames, such as the browser's WebGL canvas).
    bool FullRedraw = false;
    uint32_t Graphics = 0;  // graphics drawn
    // On a target that keeps its pixels: the rects found changed since the last frame and their
    // share of the target (too many or too large, and the redraw is full).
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

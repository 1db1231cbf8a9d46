#pragma once
// Puts a frame's graphics on the target. On a target that keeps its pixels (SDL's software
// renderer), partial redraw draws again only the rects where what is drawn changed: every
// graphic's screen bounds and a digest of what it draws are kept from frame to frame, and the
// rects of graphics that appeared, went or changed are cleared and drawn again, each with only
// the graphics that reach into it. A graphic whose mesh, place, alpha, clip and textures are as
// they were keeps last frame's digest without its vertices being read again, so a frame that
// changes little costs little.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Batcher.h"

struct SDL_Renderer;

namespace engine {

// A rect of target pixels, x right and y down from the top-left corner.
struct ScreenRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const ScreenRect&) const = default;
};

class Presenter {
public:
    explicit Presenter(SDL_Renderer* renderer);

    // SDL's software renderer: only it keeps stretched copies the way it draws them.
    bool Software() const { return _software; }

    // Clears the target to `background` and draws `items`, in their order, through `batcher`:
    // with partial redraw on, only the rects that changed since the last frame (the whole target
    // the first time, after ForceFullRedraw, and when the target's size changed).
    void Present(const std::vector<DrawItem>& items, Color background, int width, int height,
                 Batcher& batcher, DrawStats& stats);

    void SetPartialRedraw(bool on) {
        _partial = on;
        _previous.clear();
        _previousSeen.clear();
        _havePrevious = false;
    }
    bool PartialRedraw() const { return _partial; }
    // The next frame is drawn whole (the target lost its pixels, or they were drawn over).
    void ForceFullRedraw() { _havePrevious = false; }
    // What the last frame drew again: the whole target, some rects, or nothing at all.
    const std::vector<ScreenRect>& LastDrawnRects() const { return _drawnRects; }

private:
    // What one graphic drew: its screen bounds and a digest of its vertices, textures and clip.
    struct Drawn {
        uint64_t Digest = 0;
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // pixels, y down
        // A small picture that may be copied as a scaled rect: SDL samples a clipped scaled copy
        // a little apart from a whole one, so a rect drawn again takes such a picture whole.
        bool TakeWhole = false;
        // A big stretched picture (a backdrop): cut by a rect drawn again, it is drawn as
        // triangles, since SDL may drop a clipped stretched copy of a thin picture altogether.
        // Triangles sample it a level or two of 255 apart from the whole frame's copy, which a
        // smooth backdrop does not show; a whole frame keeps the copy, three times faster.
        bool Stretched = false;
    };
    // What a graphic's Drawn was worked out from: the same again, it is the same Drawn.
    struct Seen {
        const Graphic* Target = nullptr;
        uint64_t Mesh = 0;       // the mesh's serial
        uint64_t Placement = 0;  // the local serials up the graphic's chain of transforms
        uint64_t Looks = 0;      // its alpha, clip and textures, and the target's size
        bool operator==(const Seen&) const = default;
    };
    Seen SeenOf(const DrawItem& item, bool rectFastPath) const;
    // Last frame's Drawn of the graphic when it was seen as it is now, else nullptr.
    const Drawn* Unchanged(size_t index, const Seen& seen);
    Drawn Describe(const DrawItem& item, bool rectFastPath, uint64_t looks) const;
    // The rects to draw again; false when the whole target must be drawn.
    bool ChangedRects(const std::vector<Drawn>& now, int width, int height,
                      std::vector<ScreenRect>& out) const;
    // The rects of those of `these` that no graphic of `others` matches by digest.
    static void AddUnmatched(const std::vector<const Drawn*>& these,
                             const std::vector<const Drawn*>& others, int width, int height,
                             std::vector<ScreenRect>& out);
    // Merges touching rects and takes in whole the small pictures they cut, until nothing
    // changes; false when that does not settle.
    static bool Settle(std::vector<ScreenRect>& out, const std::vector<Drawn>& now, int width,
                       int height);
    void DrawItems(const std::vector<DrawItem>& items, Color background, const ScreenRect* only,
                   Batcher& batcher, DrawStats& stats);

    SDL_Renderer* _renderer;
    bool _software = false;
    int _screenWidth = 0, _screenHeight = 0;
    bool _partial = false;
    bool _havePrevious = false;
    int _previousWidth = 0, _previousHeight = 0;
    std::vector<Drawn> _previous;
    std::vector<Drawn> _current;
    std::vector<Seen> _previousSeen;
    std::vector<Seen> _currentSeen;
    // Where each graphic was in _previousSeen, made when a graphic is not where it was.
    std::unordered_map<const Graphic*, size_t> _previousAt;
    bool _previousAtKnown = false;
    std::vector<ScreenRect> _drawnRects;
};

}  // namespace engine

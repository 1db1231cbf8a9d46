#pragma once
// Draws every live canvas onto an SDL renderer: each graphic's mesh is taken to screen pixels
// (y flipped), tinted by its canvas groups, clipped by its rect masks, and batched with its
// neighbours into one SDL_RenderGeometry call per run of the same texture and clip. Textured
// quads that stay axis-aligned rectangles of one colour on screen, over whole texels, are copied
// as rects instead (much faster in SDL's software renderer), in their place in the draw order;
// untextured quads stay geometry, which SDL fills faster than it blends rects.
// On a target that keeps its pixels (SDL's software renderer), partial redraw draws again only
// the rects where what is drawn changed: every graphic's screen bounds and a digest of what it
// draws are kept from frame to frame, and the rects of graphics that appeared, went or changed
// are cleared and drawn again, each with only the graphics that reach into it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class Texture;
class GameObject;
class Graphic;
class Mesh;

struct DrawStats {
    int Graphics = 0;
    int Batches = 0;    // SDL_RenderGeometry calls
    int Triangles = 0;  // drawn as geometry
    int Rects = 0;      // textured quads drawn as rect copies
    int Uploads = 0;    // textures created or refreshed this frame
    bool Full = true;   // the whole target was drawn, not only changed rects
};

// A rect of target pixels, x right and y down from the top-left corner.
struct ScreenRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Text glyphs stay in one geometry batch (many tiny tinted blits cost more than one call);
// textured images may be copied as rects. A backdrop cut by a rect drawn again is filled from
// its kept rows of one colour when it has them (the same pixels as its whole copy), and is
// geometry otherwise.
enum class RectBlits { Allowed, Never, KeptRowsOnly };

class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the target to `background` and draws all canvases, in their order; with partial
    // redraw on, only the rects that changed since the last frame (the whole target the first
    // time, after ForceFullRedraw, and when the target's size changed).
    void DrawFrame(Color background);
    void SetPartialRedraw(bool on) {
        _partial = on;
        _previous.clear();
        _havePrevious = false;
    }
    bool PartialRedraw() const { return _partial; }
    // The next frame is drawn whole (the target lost its pixels, or they were drawn over).
    void ForceFullRedraw() { _havePrevious = false; }
    // What the last frame drew again: the whole target, some rects, or nothing at all.
    const std::vector<ScreenRect>& LastDrawnRects() const { return _drawnRects; }
    const DrawStats& LastStats() const { return _stats; }
    SDL_Renderer* Target() const { return _renderer; }
    int CachedTextureCount() const { return static_cast<int>(_textures.size()); }
    // Counts the copies of pictures (whole or stretched) let go so far.
    uint64_t CopiesLetGo() const { return _copiesLetGo; }
    // Off: every quad goes through SDL_RenderGeometry (to compare the two ways of drawing).
    void SetRectFastPath(bool on) { _rectFastPath = on; }
    bool RectFastPath() const { return _rectFastPath; }
    // Off: a stretched copy is stretched again by SDL every time (to compare the two ways).
    void SetKeepStretchedCopies(bool on) { _scaledCopies = on; }
    // How long a stretched size must be drawn before it is kept (30 ms; tests use 0).
    void SetSteadyMilliseconds(uint64_t ms) { _steadyMs = ms; }
    // How long a picture no image shows any more (its panel hidden, Texture::Hidden) keeps its
    // copies here before they go (1 s, so a quick way back does not decode it again; tests 0).
    void SetLetGoMilliseconds(uint64_t ms) { _letGoMs = ms; }
    int StretchedCopyCount() const {
        return static_cast<int>(std::count_if(_scaled.begin(), _scaled.end(),
                                              [](const auto& e) { return e.second.Kept(); }));
    }

private:
    struct Cached {
        std::weak_ptr<Texture> Source;
        SDL_Texture* Handle = nullptr;
        uint64_t Version = 0;
        uint64_t Generation = 0;
        int Width = 0, Height = 0;
        uint64_t HiddenSinceMs = 0;  // when no image was seen showing it any more, or 0
        uint64_t ShownFrame = 0;     // the last frame a graphic drawn showed it
    };
    // A copy made taller for a texture that grew, its rows kept; left as it was when that
    // cannot be done (the copy is then made again).
    void Regrow(Cached& c, Texture& texture);
    struct Clip {
        bool Active = false;
        Rect Area{};
    };

    void DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot);
    void DrawGraphic(Graphic* graphic, float alpha, const Clip& clip,
                     RectBlits blits = RectBlits::Allowed);
    void Append(const std::shared_ptr<Texture>& texture, const Clip& clip, const Mesh& mesh,
                float alpha, uint32_t firstIndex, uint32_t indexCount, RectBlits blits);
    // Copies the textured quad of mesh indices [first, first + 6) as a rect when it is one;
    // false otherwise (and always for an untextured quad).
    bool DrawAsRect(const Mesh& mesh, uint32_t first, float alpha,
                    RectBlits blits = RectBlits::Allowed);
    void ApplyClip();
    void EmitGeometry();
    void Flush();
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    void DropDeadTextures();
    // Lets go of the pictures no image shows any more (see SetLetGoMilliseconds).
    void LetGoOfHidden();
    // The texels `src` of the batch's texture already stretched to w x h, for a copy that no
    // clip cuts; nullptr when it cannot be made.
    struct Scaled;
    Scaled* ScaledCopy(const int src[4], int w, int h);
    // The kept rows of one colour of those texels stretched to w x h, if there are any.
    Scaled* KeptRows(const int src[4], int w, int h);
    // Whether a copy to `dst` lies whole inside the target and the batch's clip.
    bool Uncut(const SDL_FRect& dst) const;
    // The target pixels of a clip area.
    SDL_Rect ClipPixels(const Rect& area) const;

    SDL_Renderer* _renderer;
    // Pictures of a board being dealt are decoded ahead while a renderer draws.
    Texture::RendererPresence _presence;
    int _screenHeight = 0;
    int _screenWidth = 0;
    std::unordered_map<const Texture*, Cached> _textures;
    // A picture copied at another size than its own is stretched by SDL into a scratch image of
    // the target size on every copy (an allocation, the stretch, then the blend). The stretched
    // image is kept here instead and copied as it is, which blends the same pixels: the sky
    // over the whole screen and the cards' pictures are drawn at the same size frame after
    // frame. A copy is made once the same size is asked for in the frames that follow for some
    // milliseconds, so that the sizes a picture passes through while it grows, shrinks or turns
    // are not kept. Entries not used for a while, or of a texture that changed or went, are
    // dropped.
    // The opaque middle of a kept copy, already multiplied by one tint: SDL blends an opaque
    // tinted texel to the tinted texel itself, so it is copied without blending.
    struct Tinted {
        uint32_t Rgb = 0;
        SDL_Texture* Handle = nullptr;  // none until the tint is seen a second time
        uint64_t LastUsed = 0;
    };
    struct Scaled {
        std::weak_ptr<Texture> Source;
        SDL_Texture* Handle = nullptr;
        uint64_t Version = 0;
        uint64_t LastUsed = 0;      // the frame count when it was last copied
        uint64_t FirstAsked = 0;    // the frame it was first asked for, while not kept yet
        uint64_t FirstAskedMs = 0;  // and when (SDL's milliseconds)
        bool Opaque = false;        // every stretched texel has full alpha
        // The biggest band of rows around the middle, and the columns in it, where every
        // stretched texel has full alpha (empty when there is none worth it).
        int MiddleX = 0, MiddleY = 0, MiddleW = 0, MiddleH = 0;
        int Width = 0, Height = 0;  // of the stretched copy
        int Src[4] = {};            // the texels it is stretched from: x, y, w, h
        std::vector<Tinted> Tints;
        // A picture whose every row is one opaque colour (the sky's gradient) is kept as those
        // colours, RGBA, and filled row run by row run: a few kilobytes instead of the screen.
        std::vector<uint32_t> Rows;
        bool Kept() const { return Handle || !Rows.empty(); }
    };
    // Fills the rows of such a copy at (x, y); false when it is no such copy.
    bool FillRows(const Scaled& scaled, int x, int y, int w);
    // Copies a kept stretched copy to the integer rect dst: its opaque middle without blending,
    // the rest blended with the tint.
    void CopyKept(Scaled& scaled, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
    SDL_Texture* TintedMiddle(Scaled& scaled, uint32_t rgb);
    static void DestroyKept(Scaled& scaled);
    static void FindMiddle(const SDL_Surface* image, Scaled& kept);
    // The texels of a texture for a stretch, as an SDL image: SDL's own copy of them where it
    // has one that can be read, else the texture's pixels (read again from the picture's source
    // if they were let go, and let go again after).
    class SourceTexels {
    public:
        SourceTexels(CanvasRenderer& renderer, const std::shared_ptr<Texture>& texture);
        ~SourceTexels();
        SourceTexels(const SourceTexels&) = delete;
        SourceTexels& operator=(const SourceTexels&) = delete;
        SDL_Surface* Surface() const { return _surface; }

    private:
        std::shared_ptr<Texture> _texture;
        SDL_Surface* _surface = nullptr;
        SDL_Texture* _locked = nullptr;
        bool _readHere = false;
    };
    struct ScaledKey {
        const Texture* Source;
        int SrcX, SrcY, SrcW, SrcH, W, H;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> _scaled;
    uint64_t _frames = 0;
    uint64_t _copiesLetGo = 0;
    uint64_t _steadyMs = 30;
    uint64_t _letGoMs = 1000;
    bool _scaledCopies = true;
    bool _software = false;  // SDL's software renderer
    // The batch being collected.
    struct Vertex {
        float X, Y;
        uint8_t R, G, B, A;
        float U, V;
    };
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    const Texture* _batchTexture = nullptr;
    SDL_Texture* _batchHandle = nullptr;
    Clip _batchClip{};
    bool _clipApplied = false;
    int _batchWidth = 0, _batchHeight = 0;  // texture size, for rects from texture coordinates
    float _batchVScale = 1;                 // UVHeight() / Height() of the batch's texture
    bool _rectFastPath = true;
    // Per-graphic scratch: batch vertex of each mesh vertex already copied, or -1.
    std::vector<int> _remap;
    // Per-graphic scratch: screen positions of the mesh's vertices.
    std::vector<Vector2> _screen;
    DrawStats _stats;
    struct Item {
        Graphic* Target;
        float Alpha;
        Clip Area;
    };
    std::vector<Item> _items;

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
    Drawn Describe(const Item& item);
    // The rects to draw again; false when the whole target must be drawn.
    bool ChangedRects(const std::vector<Drawn>& now, int width, int height,
                      std::vector<ScreenRect>& out) const;
    void DrawItems(Color background, const ScreenRect* only);

    bool _partial = false;
    bool _havePrevious = false;
    int _previousWidth = 0, _previousHeight = 0;
    std::vector<Drawn> _previous;
    std::vector<Drawn> _current;
    std::vector<ScreenRect> _drawnRects;
};

}  // namespace engine

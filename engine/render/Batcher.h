#pragma once
// Turns graphics into SDL draw calls: each graphic's mesh is taken to screen pixels (y flipped),
// tinted by its alpha, clipped, and batched with its neighbours into one SDL_RenderGeometry call
// per run of the same texture and clip. Textured quads that stay axis-aligned rectangles of one
// colour on screen, over whole texels, are copied as rects instead (much faster in SDL's
// software renderer), in their place in the draw order; untextured quads stay geometry, which
// SDL fills faster than it blends rects.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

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

// A clip in canvas units (y up), when active.
struct Clip {
    bool Active = false;
    Rect Area{};
    // This clip narrowed to `r` (`r` itself when there was none).
    Clip Within(const Rect& r) const;
};

// One graphic to draw, as gathered from the canvases: its alpha from its canvas groups, its clip
// from its rect masks.
struct DrawItem {
    Graphic* Target;
    float Alpha;
    Clip Area;
};

// Text glyphs stay in one geometry batch (many tiny tinted blits cost more than one call);
// textured images may be copied as rects. A backdrop cut by a rect drawn again is filled from
// its kept rows of one colour when it has them (the same pixels as its whole copy), and is
// geometry otherwise.
enum class RectBlits { Allowed, Never, KeptRowsOnly };

class Batcher {
public:
    Batcher(SDL_Renderer* renderer, TextureCache& textures);

    // A pass over a target `width` x `height` pixels begins; its figures go into `stats`.
    void Begin(int width, int height, DrawStats& stats);
    void Draw(Graphic* graphic, float alpha, const Clip& clip,
              RectBlits blits = RectBlits::Allowed);
    // Sends what is batched.
    void Flush();

    // Off: every quad goes through SDL_RenderGeometry (to compare the two ways of drawing).
    void SetRectFastPath(bool on) { _rectFastPath = on; }
    bool RectFastPath() const { return _rectFastPath; }
    // Off: a stretched copy is stretched again by SDL every time (to compare the two ways).
    void SetKeepStretchedCopies(bool on) { _keepStretched = on; }

private:
    // A quad of one colour that is an axis-aligned rect on screen.
    struct Quad {
        float X0, Y0, X1, Y1;  // screen pixels
        float U[2];            // at the left and the right
        float V[2];            // at the top and the bottom
        uint8_t R, G, B, A;
        bool White() const { return R == 255 && G == 255 && B == 255; }
    };
    enum class QuadIs { NoRect, Invisible, Rect };

    void Append(const std::shared_ptr<Texture>& texture, const Clip& clip, const Mesh& mesh,
                float alpha, uint32_t firstIndex, uint32_t indexCount, RectBlits blits);
    void StartBatch(const std::shared_ptr<Texture>& texture, const Clip& clip);
    void AppendTriangle(const Mesh& mesh, size_t first, float alpha);
    // Copies the textured quad of mesh indices [first, first + 6) as a rect when it is one;
    // false otherwise (and always for an untextured quad).
    bool DrawAsRect(const Mesh& mesh, uint32_t first, float alpha, RectBlits blits);
    QuadIs ReadQuad(const Mesh& mesh, uint32_t first, float alpha, Quad& quad) const;
    // A quad cut by a rect drawn again: filled from its picture's kept rows, if it has them.
    bool FillFromKeptRows(const Quad& quad, const SDL_Rect& src, const SDL_FRect& dst);
    // A quad copied at another size: from a kept stretched copy where there is one.
    bool CopyStretched(const Quad& quad, const SDL_Rect& src, const SDL_FRect& dst,
                       SDL_Texture*& handle, const SDL_Rect*& from);
    // Fills the rows of such a copy at (x, y); false when it is no such copy.
    bool FillRows(const TextureCache::Stretched& stretched, int x, int y, int w);
    // Copies a kept stretched copy to the integer rect dst: its opaque middle without blending,
    // the rest blended with the tint.
    void CopyKept(TextureCache::Stretched& stretched, int x, int y, int w, int h, uint8_t r,
                  uint8_t g, uint8_t b);
    void ApplyClip();
    void EmitGeometry();
    // Whether a copy to `dst` lies whole inside the target and the batch's clip.
    bool Uncut(const SDL_FRect& dst) const;
    // The target pixels of a clip area.
    SDL_Rect ClipPixels(const Rect& area) const;

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    DrawStats* _stats = nullptr;
    int _screenWidth = 0, _screenHeight = 0;
    bool _rectFastPath = true;
    bool _keepStretched = false;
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
    // Per-graphic scratch: batch vertex of each mesh vertex already copied, or -1.
    std::vector<int> _remap;
    // Per-graphic scratch: screen positions of the mesh's vertices.
    std::vector<Vector2> _screen;
};

}  // namespace engine

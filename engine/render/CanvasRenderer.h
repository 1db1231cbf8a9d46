#pragma once
// Draws every live canvas onto an SDL renderer: each graphic's mesh is taken to screen pixels
// (y flipped), tinted by its canvas groups, clipped by its rect masks, and batched with its
// neighbours into one SDL_RenderGeometry call per run of the same texture and clip. Textured
// quads that stay axis-aligned rectangles of one colour on screen, over whole texels, are copied
// as rects instead (much faster in SDL's software renderer), in their place in the draw order;
// untextured quads stay geometry, which SDL fills faster than it blends rects.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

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
};

// Text glyphs stay in one geometry batch (many tiny tinted blits cost more than one call);
// textured images may be copied as rects.
enum class RectBlits { Allowed, Never };

class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the target to `background` and draws all canvases, in their order.
    void DrawFrame(Color background);
    const DrawStats& LastStats() const { return _stats; }
    SDL_Renderer* Target() const { return _renderer; }
    int CachedTextureCount() const { return static_cast<int>(_textures.size()); }
    // Off: every quad goes through SDL_RenderGeometry (to compare the two ways of drawing).
    void SetRectFastPath(bool on) { _rectFastPath = on; }
    bool RectFastPath() const { return _rectFastPath; }

private:
    struct Cached {
        std::weak_ptr<Texture> Source;
        SDL_Texture* Handle = nullptr;
        uint64_t Version = 0;
        int Width = 0, Height = 0;
    };
    struct Clip {
        bool Active = false;
        Rect Area{};
    };

    void DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot);
    void DrawGraphic(Graphic* graphic, float alpha, const Clip& clip);
    void Append(const std::shared_ptr<Texture>& texture, const Clip& clip, const Mesh& mesh,
                float alpha, uint32_t firstIndex, uint32_t indexCount, RectBlits blits);
    // Copies the textured quad of mesh indices [first, first + 6) as a rect when it is one;
    // false otherwise (and always for an untextured quad).
    bool DrawAsRect(const Mesh& mesh, uint32_t first, float alpha);
    void ApplyClip();
    void EmitGeometry();
    void Flush();
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    void DropDeadTextures();

    SDL_Renderer* _renderer;
    int _screenHeight = 0;
    std::unordered_map<const Texture*, Cached> _textures;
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
};

}  // namespace engine

#pragma once
// The triangles a graphic draws, in its rect transform's local space. Texture coordinates have
// v = 0 at the texture's top row.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
    Vector3 Position;
    Color Tint;
    Vector2 UV;
};

class Mesh {
public:
    std::vector<UIVertex> Vertices;
    std::vector<uint32_t> Indices;

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    uint32_t AddVertex(const UIVertex& v) {
        Vertices.push_back(v);
        return static_cast<uint32_t>(Vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        Indices.push_back(a);
        Indices.push_back(b);
        Indices.push_back(c);
    }
    // Four vertices in order lower-left, upper-left, upper-right, lower-right; two triangles.
    void AddQuad(const UIVertex (&quad)[4]) {
        const uint32_t base = static_cast<uint32_t>(Vertices.size());
        for (const auto& v : quad) Vertices.push_back(v);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base + 2, base + 3, base);
    }
    // An axis-aligned rectangle with texture coordinates u0,v0 (top-left) to u1,v1.
    void AddRect(Rect r, Color c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        const UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, c, {u0, v1}},
                                  {{r.xMin(), r.yMax(), 0}, c, {u0, v0}},
                                  {{r.xMax(), r.yMax(), 0}, c, {u1, v0}},
                                  {{r.xMax(), r.yMin(), 0}, c, {u1, v1}}};
        AddQuad(quad);
    }
};

}  // namespace engine

#pragma once
// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom). The renderer uploads a texture
// when it first draws it and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    // RGBA bytes, Width() * Height() * 4.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& MutablePixels() {
        ++_version;
        ++_generation;
        return _pixels;
    }
    // For writing only texels nothing has been drawn from yet (a glyph placed in a free part of
    // an atlas page): the texture is uploaded again, but what was drawn from it is unchanged.
    std::vector<uint8_t>& MutableUnshownPixels() {
        ++_version;
        return _pixels;
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Bumped by every change of the texels.
    uint64_t Version() const { return _version; }
    // Bumped when texels that may already be on screen change (not by MutableUnshownPixels).
    uint64_t Generation() const { return _generation; }
    // Replaces the content; bumps the version.
    void Assign(int width, int height, std::vector<uint8_t> rgba);

    // A shared 4x4 opaque white texture for untextured graphics.
    static const std::shared_ptr<Texture>& White();

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
    uint64_t _generation = 1;
};

}  // namespace engine

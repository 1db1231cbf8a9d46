/*
 * An image is held as one RGBA byte array, row after row, with texel access that tolerates
 * coordinates outside it. Writing texels or replacing the content raises both change counters,
 * which tell holders of the texture that it differs.
 */
#include "engine/ui/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _name(std::move(name)),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    auto to8 = [](float v) {
        // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, not 127.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // In a texture 4 wide, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    _pixels[i] = to8(c.r);
    _pixels[i + 1] = to8(c.g);
    _pixels[i + 2] = to8(c.b);
    _pixels[i + 3] = to8(c.a);
    ++_version;
    ++_generation;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
            _pixels[i + 3] / 255.0f};
}

void Texture::Assign(int width, int height, std::vector<uint8_t> rgba) {
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    // Keeps the array matching the size: missing bytes become zero and surplus ones are cut.
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    ++_version;
    ++_generation;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, "white");
        std::fill(t->MutablePixels().begin(), t->MutablePixels().end(), 255);
        return t;
    }();
    return white;
}

}  // namespace engine

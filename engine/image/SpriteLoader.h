#pragma once
// Reads pictures (PNG, or SVG rasterised at the pixel size they are drawn at) into sprites.
// A picture that cannot be read gives an empty result and one log line naming it.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/image/Sprite.h"

namespace engine {

struct SpriteOptions {
    std::string Name;     // defaults to the file name without folder and extension
    SpriteBorder Border;  // in pixels of the loaded picture
    float PixelsPerUnit = 100;
    // SVG only: the size to rasterise at. The picture fits inside it keeping its aspect; 0 on
    // one side follows the aspect, 0 on both keeps the picture's own size.
    int Width = 0;
    int Height = 0;
};

class SpriteLoader {
public:
    // A PNG (or any raster SDL_image reads), or an SVG when the name ends in ".svg".
    static std::shared_ptr<Sprite> Load(const std::string& path, const SpriteOptions& options = {});
    // A picture whose pixels are decoded when the sprite is first drawn (and again after they
    // were let go), its size read from its header: a PNG, or an SVG at the size it declares or
    // at the size asked for when that has the same shape. Anything else (an SVG asked for at a
    // size of another shape, a header or end that cannot be read) is loaded at once as by Load.
    static std::shared_ptr<Sprite> LoadOnDemand(const std::string& path,
                                                const SpriteOptions& options = {});
    static std::shared_ptr<Sprite> LoadSvg(const std::string& path, int width, int height,
                                           SpriteOptions options = {});
    // From bytes in memory; `what` names them in the log.
    static std::shared_ptr<Sprite> FromMemory(const void* data, size_t size,
                                              const std::string& what, bool svg,
                                              const SpriteOptions& options = {});
    // The pixels alone.
    static std::shared_ptr<Texture> LoadTexture(const std::string& path,
                                                const SpriteOptions& options = {});
};

}  // namespace engine

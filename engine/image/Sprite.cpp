/*
 * Settles a sprite's region and scale once, at construction, and derives texture coordinates from
 * that region on request.
 */
#include "engine/image/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect region, SpriteBorder border,
               float pixelsPerUnit)
    : _name(std::move(name)),
      _texture(std::move(texture)),
      _region(region),
      _border(border),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {
    // An empty region means the whole texture; one positive side is enough to keep it as given.
    if (_texture && _region.width <= 0 && _region.height <= 0) {
        _region = {0, 0, static_cast<float>(_texture->Width()),
                   static_cast<float>(_texture->Height())};
    }
}

void Sprite::UV(float& u0, float& v0, float& u1, float& v1) const {
    const float w = _texture ? static_cast<float>(_texture->Width()) : 1.0f;
    const float h = _texture ? static_cast<float>(_texture->Height()) : 1.0f;
    // In a 128-pixel-wide texture, x 32 and width 32 give u0 0.25, u1 0.5.
    u0 = _region.x / w;
    v0 = _region.y / h;
    u1 = (_region.x + _region.width) / w;
    v1 = (_region.y + _region.height) / h;
}

}  // namespace engine

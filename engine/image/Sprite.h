#pragma once
// A picture: a region of a texture with a name, 9-slice borders and pixels per unit.

#include <memory>
#include <string>

#include "engine/image/Texture.h"

namespace engine {

struct SpriteBorder {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
};

class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect region = {},
           SpriteBorder border = {}, float pixelsPerUnit = 100);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    // In texture pixels, y measured from the top row.
    Rect Region() const { return _region; }
    SpriteBorder Border() const { return _border; }
    void SetBorder(SpriteBorder b) { _border = b; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector2 Size() const { return {_region.width, _region.height}; }
    // Texture coordinates of the region: u0, v0 (top-left) and u1, v1 (bottom-right).
    void UV(float& u0, float& v0, float& u1, float& v1) const;

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    Rect _region;
    SpriteBorder _border;
    float _pixelsPerUnit;
};

}  // namespace engine

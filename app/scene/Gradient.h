#pragma once
// A vertical colour gradient over the whole rect: the evening sky behind every screen.
// It is drawn as a thin gradient picture stretched over the rect, which the software renderer
// blits far faster than it shades a screen-sized pair of triangles.

#include <memory>

#include "engine/ui/Graphic.h"

namespace app {

class Gradient : public engine::Graphic {
public:
    engine::Color Top = engine::Color::FromHex(0x1B1F4B);
    engine::Color Bottom = engine::Color::FromHex(0x2E2A6E);

    std::shared_ptr<engine::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(engine::Mesh& mesh) override;

private:
    mutable std::shared_ptr<engine::Texture> _texture;
    mutable engine::Color _builtTop, _builtBottom;
};

}  // namespace app

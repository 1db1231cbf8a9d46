#include "app/scene/Gradient.h"

namespace app {
namespace {
constexpr int STEPS = 256;  // rows of the gradient picture: finer than the eye can tell apart
}

std::shared_ptr<engine::Texture> Gradient::MainTexture() const {
    if (!_texture || !(_builtTop == Top) || !(_builtBottom == Bottom)) {
        _texture = std::make_shared<engine::Texture>(1, STEPS, "gradient");
        for (int y = 0; y < STEPS; ++y) {
            const float t = static_cast<float>(y) / (STEPS - 1);  // row 0 is the top
            _texture->SetPixel(0, y, engine::Color::Lerp(Top, Bottom, t));
        }
        _builtTop = Top;
        _builtBottom = Bottom;
    }
    return _texture;
}

void Gradient::OnPopulateMesh(engine::Mesh& mesh) {
    mesh.AddRect(GetRectTransform()->GetRect(), GetColor());
}

}  // namespace app

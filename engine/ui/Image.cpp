/*
 * Turns a sprite and a colour into mesh vertices, and keeps the sprite texture's count of viewers
 * in step with whether the image is live. OnPopulateMesh picks the rect through DrawRect, then
 * hands it to the builder for the image type; all builders take their texture coordinates from
 * SpriteUV. On the counting side, _viewed remembers the texture the image last registered with, so
 * each AddViewer is matched by one RemoveViewer on the same texture, even after the sprite has
 * changed.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <numbers>

namespace engine {

Image::~Image() {
    // Still set only if the image was not disabled first, since OnDisable clears it.
    if (_viewed) _viewed->RemoveViewer(Texture::ViewerGone::Hidden);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    // An image that is not live only stores the sprite; OnEnable registers it as a viewer later.
    if (IsActiveAndEnabled()) View(Texture::ViewerGone::ShowsAnother);
    SetVerticesDirty();
    // The preferred size comes from the sprite, so the layout may change with it.
    SetLayoutDirty();
}

void Image::OnEnable() {
    Graphic::OnEnable();
    View(Texture::ViewerGone::ShowsAnother);
}

void Image::OnDisable() {
    Graphic::OnDisable();
    if (_viewed) _viewed->RemoveViewer(Texture::ViewerGone::Hidden);
    // Cleared so that the destructor does not remove the same viewer twice and a later enable
    // registers again.
    _viewed.reset();
}

void Image::View(Texture::ViewerGone gone) {
    std::shared_ptr<Texture> now = _sprite ? _sprite->GetTexture() : nullptr;
    // Two sprites cut from the same texture leave the count alone. With no sprite or no texture,
    // `now` is null and only the old texture is released.
    if (now == _viewed) return;
    if (now) now->AddViewer();
    if (_viewed) _viewed->RemoveViewer(gone);
    _viewed = std::move(now);
}

// A sprite with 50 pixels per unit gives 2 canvas units per pixel.
float Image::PixelsToUnits() const { return _sprite ? 100.0f / _sprite->PixelsPerUnit() : 1.0f; }

std::shared_ptr<Texture> Image::MainTexture() const {
    if (_sprite && _sprite->GetTexture()) return _sprite->GetTexture();
    // White leaves the vertex colour unchanged, so an image without a texture draws as a plain
    // coloured rect.
    return Texture::White();
}

float Image::PreferredWidth() const { return _sprite ? _sprite->Size().x * PixelsToUnits() : -1; }
float Image::PreferredHeight() const { return _sprite ? _sprite->Size().y * PixelsToUnits() : -1; }

void Image::SpriteUV(float& u0, float& v0, float& u1, float& v1) const {
    u0 = v0 = 0;
    u1 = v1 = 1;
    if (_sprite && _sprite->GetTexture()) _sprite->UV(u0, v0, u1, v1);
}

Rect Image::DrawRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    const Vector2 size = _sprite->Size();
    // Keeps the aspect divisions below away from zero.
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = size.x / size.y;
    const Vector2 pivot = rt->Pivot();
    // The rect is too wide for the sprite: a square sprite in 200 x 100 narrows to 100, and a
    // pivot of 0.5 moves it right by 50. A pivot of 0 would keep the left edge in place.
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::OnPopulateMesh(Mesh& mesh) {
    const Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    switch (_type) {
        case Type::Simple: AddSimple(mesh, r); break;
        case Type::Sliced:
            // Without borders there is nothing to slice, and AddSliced reads the sprite without a
            // null check, so both are tested here.
            if (_sprite && !_sprite->Border().IsZero()) {
                AddSliced(mesh, r);
            } else {
                AddSimple(mesh, r);
            }
            break;
        case Type::Filled: AddRadial(mesh, r); break;
    }
}

void Image::AddSimple(Mesh& mesh, Rect r) const {
    float u0, v0, u1, v1;
    SpriteUV(u0, v0, u1, v1);
    mesh.AddRect(r, GetColor(), u0, v0, u1, v1);
}

void Image::AddSliced(Mesh& mesh, Rect r) const {
    const SpriteBorder b = _sprite->Border();
    const auto& tex = _sprite->GetTexture();
    const float texW = tex ? static_cast<float>(tex->Width()) : 1.0f;
    const float texH = tex ? static_cast<float>(tex->Height()) : 1.0f;
    float u0, v0, u1, v1;
    SpriteUV(u0, v0, u1, v1);
    // Borders in canvas units; squeezed together when the rect is smaller than both.
    const float scale = PixelsToUnits() / _ppuMultiplier;
    float left = b.Left * scale, right = b.Right * scale, bottom = b.Bottom * scale,
          top = b.Top * scale;
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which keeps their
    // proportions and leaves the middle column empty.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts use the border in sprite pixels, not the scaled one, so a squeezed border still
    // shows its whole picture, only smaller.
    const float us[4] = {u0, u0 + b.Left / texW, u1 - b.Right / texW, u1};
    // v grows downward in the texture while y grows upward on screen.
    const float vs[4] = {v1, v1 - b.Bottom / texH, v0 + b.Top / texH, v0};
    const Color c = GetColor();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !_fillCenter) continue;
            // Skips cells with no area, such as those of a missing border or a middle squeezed
            // away.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const UIVertex quad[4] = {{{xs[i], ys[j], 0}, c, {us[i], vs[j]}},
                                      {{xs[i], ys[j + 1], 0}, c, {us[i], vs[j + 1]}},
                                      {{xs[i + 1], ys[j + 1], 0}, c, {us[i + 1], vs[j + 1]}},
                                      {{xs[i + 1], ys[j], 0}, c, {us[i + 1], vs[j]}}};
            mesh.AddQuad(quad);
        }
    }
}

// Builds a fan of triangles around the centre: from the start point on the edge, through each
// corner passed, to the end point.
void Image::AddRadial(Mesh& mesh, Rect r) const {
    if (_fillAmount <= 0) return;
    float u0, v0, u1, v1;
    SpriteUV(u0, v0, u1, v1);
    const Color c = GetColor();
    constexpr float PI = std::numbers::pi_v<float>;
    // Angles are measured in the unit square the rect maps to, so a quarter fill is a quarter
    // of the rect whatever its shape.
    float start = 0;
    // Angles grow counterclockwise from the right with y upward, so the bottom is -90° and a
    // clockwise sweep is negative.
    switch (_fillOrigin) {
        case Origin360::Bottom: start = -PI / 2; break;
        case Origin360::Right: start = 0; break;
        case Origin360::Top: start = PI / 2; break;
        case Origin360::Left: start = PI; break;
    }
    const float sweep = 2 * PI * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
    // A point of the square's edge in direction `a`, as fractions (0..1) of the rect.
    auto edge = [](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        // Scaling by the larger component stretches the direction to the square's edge: at 45°
        // both are 0.707, k is 0.707 and the offsets are 0.5, which is the corner (1, 1).
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * k, 0.5f + dy * k};
    };
    auto vertex = [&](Vector2 f) {
        return UIVertex{{r.x + f.x * r.width, r.y + f.y * r.height, 0},
                        c,
                        {u0 + (u1 - u0) * f.x, v1 + (v0 - v1) * f.y}};
    };
    const uint32_t centre = mesh.AddVertex(vertex({0.5f, 0.5f}));
    uint32_t previous = mesh.AddVertex(vertex(edge(start)));
    // Corners sit at odd multiples of 45°; every one strictly inside the sweep is a vertex.
    const float step = PI / 2;
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    const float end = start + sweep;
    // Each origin is the middle of a side, so the first corner is 45° away in the sweep's
    // direction.
    float corner = start + direction * PI / 4;
    // A quarter fill clockwise from the top runs from 90° to 0° and passes only the corner at 45°,
    // giving two triangles; a full turn passes all four. The tolerance leaves out a corner the
    // sweep ends on, as at one eighth, because the closing vertex already lands there.
    for (int i = 0; i < 4 && direction * (end - corner) > 1e-4f; ++i, corner += direction * step) {
        const uint32_t v = mesh.AddVertex(vertex(edge(corner)));
        mesh.AddTriangle(centre, previous, v);
        previous = v;
    }
    const uint32_t last = mesh.AddVertex(vertex(edge(end)));
    mesh.AddTriangle(centre, previous, last);
}

}  // namespace engine

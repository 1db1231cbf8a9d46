#include "app/scene/CardFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace app {

namespace {

using engine::Vector2;

// The centre line of the outline: a rounded rect walked counter-clockwise from the middle of
// its bottom edge. Four straight sides alternate with four quarter circles.
class RoundedPath {
public:
    RoundedPath(engine::Rect r, float radius) : _r(r) {
        _radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
        const float w = r.width - 2 * _radius, h = r.height - 2 * _radius;
        const float arc = std::numbers::pi_v<float> / 2 * _radius;
        // Bottom right half, corner, right, corner, top, corner, left, corner, bottom left half.
        const std::array<float, 9> lengths{w / 2, arc, h, arc, w, arc, h, arc, w / 2};
        float s = 0;
        for (size_t i = 0; i < lengths.size(); ++i) {
            _starts[i] = s;
            s += lengths[i];
        }
        _length = s;
    }

    float Length() const { return _length; }
    // Where the pieces meet, as distances along the path.
    const std::array<float, 9>& Joints() const { return _starts; }

    // Whether distance s (any s: it wraps) lies on a corner.
    bool OnCorner(float s) const { return Piece(s) % 2 == 1; }

    // The point at distance s along the path (any s: it wraps) and the outward normal there.
    void At(float s, Vector2& point, Vector2& normal) const {
        const size_t piece = Piece(s);
        s = Wrap(s);
        const float t = s - _starts[piece];
        const Vector2 c = _r.center();
        const float hx = _r.width / 2 - _radius, hy = _r.height / 2 - _radius;
        switch (piece) {
            case 0:
                normal = {0, -1};
                point = {c.x + t, _r.yMin()};
                return;
            case 2:
                normal = {1, 0};
                point = {_r.xMax(), c.y - hy + t};
                return;
            case 4:
                normal = {0, 1};
                point = {c.x + hx - t, _r.yMax()};
                return;
            case 6:
                normal = {-1, 0};
                point = {_r.xMin(), c.y + hy - t};
                return;
            case 8:
                normal = {0, -1};
                point = {c.x - hx + t, _r.yMin()};
                return;
            default: break;
        }
        // A corner: quarter k turns from -90° + 90°·k.
        const int k = static_cast<int>(piece) / 2;
        const Vector2 centre{c.x + (k == 0 || k == 1 ? hx : -hx),
                             c.y + (k == 1 || k == 2 ? hy : -hy)};
        const float angle =
            std::numbers::pi_v<float> / 2 * (k - 1) + (_radius > 0 ? t / _radius : 0);
        normal = {std::cos(angle), std::sin(angle)};
        point = {centre.x + normal.x * _radius, centre.y + normal.y * _radius};
    }

private:
    float Wrap(float s) const {
        s = std::fmod(s, _length);
        return s < 0 ? s + _length : s;
    }
    size_t Piece(float s) const {
        s = Wrap(s);
        size_t piece = 0;
        while (piece + 1 < _starts.size() && s >= _starts[piece + 1]) ++piece;
        return piece;
    }

    engine::Rect _r;
    float _radius = 0;
    float _length = 0;
    std::array<float, 9> _starts{};
};

// The outline sits inside the rect: its centre line is half a line width in from the edge.
// Its corners follow the frame picture's; the inner edge's corner radius stays at zero or more.
RoundedPath CentreLine(engine::Rect r, float width, float cornerRadius) {
    const float in = width / 2;
    const engine::Rect inset{r.x + in, r.y + in, std::max(r.width - width, 0.0f),
                             std::max(r.height - width, 0.0f)};
    return RoundedPath(inset, std::max(cornerRadius - in, in));
}

}  // namespace

std::shared_ptr<engine::Texture> CardFrame::MainTexture() const {
    return ShowsOutline() ? engine::Texture::White() : engine::Image::MainTexture();
}

int CardFrame::DashCount(engine::Rect r) const {
    const float side = std::min(r.width, r.height);
    const float period = (DashLength + GapLength) * side;
    if (side <= 0 || period <= 0) return 0;
    const RoundedPath path = CentreLine(r, LineWidth * side, CornerRadius * side);
    if (path.Length() <= 0) return 0;  // a line as wide as the card leaves no path
    return std::max(1, static_cast<int>(std::lround(path.Length() / period)));
}

void CardFrame::OnPopulateMesh(engine::Mesh& mesh) {
    if (!ShowsOutline()) {
        engine::Image::OnPopulateMesh(mesh);
        return;
    }
    const engine::RectTransform* rt = GetRectTransform();
    if (rt) AddOutline(mesh, rt->GetRect());
}

void CardFrame::AddOutline(engine::Mesh& mesh, engine::Rect r) const {
    const int dashes = DashCount(r);
    if (dashes <= 0) return;
    const float side = std::min(r.width, r.height);
    const float width = LineWidth * side;
    const RoundedPath path = CentreLine(r, width, CornerRadius * side);
    // Dashes and gaps are stretched a little so a whole number of them closes the loop, the
    // first one centred on the bottom edge.
    const float period = path.Length() / static_cast<float>(dashes);
    const float dash = period * DashLength / (DashLength + GapLength);
    const float step = std::max(dash / 6, 0.5f);
    const engine::Color colour = GetColor();
    std::vector<float> cuts;
    for (int i = 0; i < dashes; ++i) {
        const float from = i * period - dash / 2, to = from + dash;
        cuts.assign(1, from);
        // Straight parts are one quad each; corners are cut into short chords.
        for (float s = from + step; s < to; s += step)
            if (path.OnCorner(s)) cuts.push_back(s);
        cuts.push_back(to);
        for (float joint : path.Joints()) {
            for (float j : {joint - path.Length(), joint, joint + path.Length()}) {
                if (j > from && j < to) cuts.push_back(j);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        // A strip of quads: each cut adds its outer and inner point.
        uint32_t previous = 0;
        for (size_t k = 0; k < cuts.size(); ++k) {
            Vector2 p, n;
            path.At(cuts[k], p, n);
            const float h = width / 2;
            const uint32_t outer =
                mesh.AddVertex({{p.x + n.x * h, p.y + n.y * h, 0}, colour, {0.5f, 0.5f}});
            mesh.AddVertex({{p.x - n.x * h, p.y - n.y * h, 0}, colour, {0.5f, 0.5f}});
            if (k > 0) {
                mesh.AddTriangle(previous, outer, outer + 1);
                mesh.AddTriangle(outer + 1, previous + 1, previous);
            }
            previous = outer;
        }
    }
}

}  // namespace app

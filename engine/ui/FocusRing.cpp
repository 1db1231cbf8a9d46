/*
 * Draws a rounded frame as a strip of triangles and fits it around a given screen rectangle.
 * Surround makes the rect larger than the target by the thickness on each side, and OnPopulateMesh
 * draws inward from the rect's edge, so the inner edge lies on the target's bounds.
 */
#include "engine/ui/FocusRing.h"

#include <cmath>
#include <numbers>

#include "engine/ui/Canvas.h"

namespace engine {

FocusRing::FocusRing() {
    SetColor(Color::FromHex(0xFFD627));
    // The ring lies over the control and would otherwise take the pointer from it.
    SetRaycastTarget(false);
}

// Negative values become 0, which draws nothing. The rect keeps its old size until Surround is
// called again.
void FocusRing::SetThickness(float t) {
    if (t == _thickness) return;
    _thickness = std::max(0.0f, t);
    SetVerticesDirty();
}

void FocusRing::SetCornerRadius(float r) {
    if (r == _cornerRadius) return;
    _cornerRadius = std::max(0.0f, r);
    SetVerticesDirty();
}

void FocusRing::Surround(Rect screenRect) {
    RectTransform* rt = GetRectTransform();
    auto* parent = rt ? AsRect(rt->GetParent()) : nullptr;
    if (!parent) return;
    Vector2 a, b;
    // If either corner cannot be converted, the ring keeps its last place.
    if (!parent->ScreenPointToLocal({screenRect.xMin(), screenRect.yMin()}, a) ||
        !parent->ScreenPointToLocal({screenRect.xMax(), screenRect.yMax()}, b)) {
        return;
    }
    // The parent's local origin is its pivot; anchors at the pivot make the position local.
    const Vector2 pivot = parent->Pivot();
    rt->SetAnchors(pivot, pivot);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition((a + b) / 2);
    // The absolute difference keeps the size positive whichever way the parent's axes run. A
    // target 200 by 50 with thickness 6 gives 212 by 62.
    rt->SetSizeDelta(
        {std::fabs(b.x - a.x) + 2 * _thickness, std::fabs(b.y - a.y) + 2 * _thickness});
}

void FocusRing::OnPopulateMesh(Mesh& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt || _thickness <= 0) return;
    const Rect r = rt->GetRect();
    // Limited to half of each side so that opposite edges cannot cross in a small rect.
    const float w = std::min({_thickness, r.width / 2, r.height / 2});
    const float outerRadius = std::min({_cornerRadius, r.width / 2, r.height / 2});
    // With radius 24 and thickness 6 both arcs share a centre and the inner radius is 18. With
    // radius 4 the inset is 6 and the inner radius 0, a sharp inner corner.
    const float inset = std::max(outerRadius, w);
    const float innerRadius = std::max(outerRadius - w, 0.0f);
    constexpr int SEGMENTS = 6;
    const Color c = GetColor();
    // Corner centres counter-clockwise from the upper right; each corner sweeps 90 degrees.
    const Vector2 outerCentres[4] = {{r.xMax() - outerRadius, r.yMax() - outerRadius},
                                     {r.xMin() + outerRadius, r.yMax() - outerRadius},
                                     {r.xMin() + outerRadius, r.yMin() + outerRadius},
                                     {r.xMax() - outerRadius, r.yMin() + outerRadius}};
    const Vector2 innerCentres[4] = {{r.xMax() - inset, r.yMax() - inset},
                                     {r.xMin() + inset, r.yMax() - inset},
                                     {r.xMin() + inset, r.yMin() + inset},
                                     {r.xMax() - inset, r.yMin() + inset}};
    const uint32_t first = static_cast<uint32_t>(mesh.Vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= SEGMENTS; ++s) {
            const float angle =
                (corner + static_cast<float>(s) / SEGMENTS) * std::numbers::pi_v<float> / 2;
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            const Vector2 outer = outerCentres[corner] + dir * outerRadius;
            const Vector2 inner = innerCentres[corner] + dir * innerRadius;
            mesh.AddVertex({{outer.x, outer.y, 0}, c, {0.5f, 0.5f}});
            mesh.AddVertex({{inner.x, inner.y, 0}, c, {0.5f, 0.5f}});
        }
    }
    // 28 pairs, outer vertex first. Neighbouring corners meet at the same angle, so the quad
    // between them is a straight side; the modulo joins the last pair to the first.
    const uint32_t pairs = 4 * (SEGMENTS + 1);
    for (uint32_t i = 0; i < pairs; ++i) {
        const uint32_t a = first + 2 * i, b = first + 2 * ((i + 1) % pairs);
        mesh.AddTriangle(a, b, a + 1);
        mesh.AddTriangle(b, b + 1, a + 1);
    }
}

}  // namespace engine

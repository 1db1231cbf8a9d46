#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

bool Hits(const Graphic* g, Vector2 p) {
    if (!g->IsActiveAndEnabled() || !g->RaycastTarget()) return false;
    if (!g->IsRaycastLocationValid(p)) return false;
    const GameObject* go = g->GetGameObject();
    Rect clip;
    if (RectMask2D::ClipRectFor(go, clip) && !clip.Contains(p)) return false;
    return CanvasGroup::AllowsRaycasts(go);
}

// Depth-first drawing order reversed: later children first, then the object itself.
Graphic* TopmostUnder(const GameObject* go, Vector2 p, const std::vector<Canvas*>& canvases,
                      bool isCanvasRoot) {
    if (!go->ActiveInHierarchy()) return nullptr;
    // A nested canvas is searched on its own turn, by its sorting order.
    if (!isCanvasRoot) {
        for (const Canvas* c : canvases) {
            if (c->GetGameObject() == go) return nullptr;
        }
    }
    for (size_t i = go->ChildCount(); i-- > 0;) {
        if (Graphic* g = TopmostUnder(go->GetChild(i), p, canvases, false)) return g;
    }
    const RectTransform* rect = AsRect(go->GetTransform());
    if (!rect) return nullptr;
    const auto& graphics = rect->Graphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (Hits(*it, p)) return *it;
    }
    return nullptr;
}

}  // namespace

Graphic* GraphicRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
    const auto canvases = Canvas::All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
        if (Graphic* g = TopmostUnder(canvas->GetGameObject(), screenPoint, canvases, true))
            return g;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/render/CanvasRenderer.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer)
    : _renderer(renderer),
      _presenter(renderer),
      _textures(renderer, _presenter.Software()),
      _batcher(renderer, _textures) {
    _batcher.SetKeepStretchedCopies(_presenter.Software());
}

void CanvasRenderer::DrawFrame(Color background) {
    _stats = {};
    _textures.BeginFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    for (Canvas* canvas : Canvas::All()) {
        GameObject* go = canvas->GetGameObject();
        if (!go || !go->ActiveInHierarchy() || !canvas->IsEnabled()) continue;
        Clip clip;
        clip.Active = RectMask2D::ClipRectFor(go->GetParent(), clip.Area);
        const float alpha = go->GetParent() ? CanvasGroup::EffectiveAlpha(go->GetParent()) : 1.0f;
        DrawTree(go, alpha, clip, true);
    }
    for (const DrawItem& item : _items) _textures.MarkShown(item.Target->MainTexture().get());
    _textures.LetGoOfHidden();
    _presenter.Present(_items, background, w, h, _batcher, _stats);
    _items.clear();
}

void CanvasRenderer::DrawTree(GameObject* object, float alpha, Clip clip, bool isRoot) {
    if (!object->ActiveInHierarchy()) return;
    // A nested canvas draws in its own turn.
    if (!isRoot && object->GetComponent<Canvas>()) return;
    // The components are walked in place: a list of them made for each object of every frame
    // would cost more than the look-ups.
    const auto& components = object->Components();
    for (const auto& c : components) {
        if (auto* group = detail::ComponentAs<CanvasGroup>(c.get()); group && group->IsEnabled())
            alpha *= group->GetAlpha();
    }
    if (alpha <= 0) return;
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->IsEnabled()) {
        if (const RectTransform* rt = object->GetTransform()->AsRectTransform()) {
            clip = clip.Within(rt->WorldRect());
        }
    }
    if (clip.Active && (clip.Area.width <= 0 || clip.Area.height <= 0)) return;
    for (const auto& c : components) {
        auto* graphic = detail::ComponentAs<Graphic>(c.get());
        if (!graphic || !graphic->IsEnabled()) continue;
        // Meshes are built while gathering, so every glyph they add to the atlas is there
        // before the atlas is uploaded.
        if (Text* text = detail::ComponentAs<Text>(graphic)) text->SyncPixelScale();
        if (graphic->GetMesh().Indices.empty()) continue;
        _items.push_back({graphic, alpha, clip});
    }
    for (size_t i = 0; i < object->ChildCount(); ++i)
        DrawTree(object->GetChild(i), alpha, clip, false);
}

}  // namespace engine

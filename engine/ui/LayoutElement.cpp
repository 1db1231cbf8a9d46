/*
 * Stores size overrides and, when a value really differs, marks the scene changed and asks
 * LayoutRebuilder for a relayout; enabling and disabling do the same after adding or removing the
 * component on its rect.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    MarkDirty();
}

void LayoutElement::SetLayoutPriority(int p) {
    if (_priority == p) return;
    _priority = p;
    MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (_ignoreLayout == ignore) return;
    _ignoreLayout = ignore;
    MarkDirty();
}

void LayoutElement::OnEnable() {
    if (RectTransform* rt = RectTransform::Of(this)) rt->AddUiPart(this);
    MarkDirty();
}

void LayoutElement::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(this)) rt->RemoveUiPart(this);
    MarkDirty();
}

void LayoutElement::MarkDirty() {
    if (Scene* s = GetScene()) s->MarkChanged();
    // Queues nothing when the parent has no layout group and this rect has no controller.
    LayoutRebuilder::MarkLayoutForRebuild(AsRect(GetTransform()));
}

}  // namespace engine

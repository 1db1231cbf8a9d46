/*
 * Sizes its rect, one axis at a time, to the minimum or preferred size that LayoutUtility reports.
 * While enabled it is registered with both its rect and LayoutRebuilder, and OnDisable undoes
 * both.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::SetFit(int axis, FitMode m) {
    // Setting the same mode again asks for no rebuild.
    if (_fit[axis] == m) return;
    _fit[axis] = m;
    if (Scene* s = GetScene()) s->MarkChanged();
    LayoutRebuilder::MarkLayoutForRebuild(AsRect(GetTransform()));
}

void ContentSizeFitter::OnEnable() {
    if (RectTransform* rt = RectTransform::Of(this)) rt->AddUiPart(this);
    LayoutRebuilder::RegisterController(this);
}

void ContentSizeFitter::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(this)) rt->RemoveUiPart(this);
    LayoutRebuilder::UnregisterController(this);
}

void ContentSizeFitter::SetLayout(Axis axis) {
    auto* rect = AsRect(GetTransform());
    const FitMode mode = _fit[static_cast<int>(axis)];
    // An unconstrained axis keeps the size it has, so one axis can follow the content while the
    // other is set elsewhere.
    if (!rect || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine

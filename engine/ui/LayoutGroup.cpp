/*
 * Gives layout groups their shared bookkeeping: which children take part, what sizes the group
 * reports, and how a child's rect is written. A derived group gathers children and stores its
 * totals with SetLayoutInput while measuring, then uses StartOffset and SetChildAlongAxis to place
 * them. Measuring comes first, because placing relies on the list and totals it leaves behind.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void LayoutGroup::SetPadding(RectOffset p) { SetProperty(_padding, p); }
void LayoutGroup::SetChildAlignment(TextAnchor a) { SetProperty(_childAlignment, a); }

RectTransform* LayoutGroup::GetRectTransform() const { return AsRect(GetTransform()); }

void LayoutGroup::OnEnable() {
    if (RectTransform* rt = GetRectTransform()) rt->AddUiPart(this);
    // Registering also queues a relayout of this rect, as unregistering does in OnDisable.
    LayoutRebuilder::RegisterController(this);
}

void LayoutGroup::OnDisable() {
    if (RectTransform* rt = GetRectTransform()) rt->RemoveUiPart(this);
    LayoutRebuilder::UnregisterController(this);
}

void LayoutGroup::MarkDirty() {
    if (Scene* s = GetScene()) s->MarkChanged();
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::GatherChildren() {
    _children.clear();
    GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = AsRect(child->GetTransform());
        if (rect && !LayoutUtility::IgnoresLayout(rect)) _children.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, Axis axis) {
    const int i = static_cast<int>(axis);
    _totalMin[i] = min;
    _totalPreferred[i] = preferred;
    _totalFlexible[i] = flexible;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    return axis == Axis::Horizontal ? HorizontalFraction(_childAlignment)
                                    : FractionFromTop(_childAlignment);
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpace) const {
    const bool h = axis == Axis::Horizontal;
    const float available = h ? GetRectTransform()->Size().x : GetRectTransform()->Size().y;
    // Space left after content and padding. With width 200, padding 10 on both sides and content
    // 100, it is 80; an alignment fraction of 0.5 starts the content at 10 + 40 = 50. It turns
    // negative when content overflows.
    const float surplus =
        available - requiredSpace - (h ? _padding.Horizontal() : _padding.Vertical());
    return (h ? _padding.Left : _padding.Top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size) const {
    const bool h = axis == Axis::Horizontal;
    if (size < 0) size = h ? child->Size().x : child->Size().y;
    // Anchor the child to the top-left corner so positions read from the left and top edges.
    Vector2 aMin = child->AnchorMin(), aMax = child->AnchorMax();
    Vector2 delta = child->SizeDelta(), position = child->AnchoredPosition();
    const Vector2 pivot = child->Pivot();
    if (h) {
        // With both anchors on one edge, the size delta is the size itself. The other axis keeps
        // its values, so the two axes can be set in separate passes.
        aMin.x = aMax.x = 0;
        delta.x = size;
        position.x = pos + size * pivot.x;
    } else {
        aMin.y = aMax.y = 1;
        delta.y = size;
        // The rect's y grows upward while `pos` grows downward, hence the signs. For pos 10, size
        // 20 and pivot 0.5 the pivot lands at -20.
        position.y = -pos - size * (1 - pivot.y);
    }
    child->SetAnchors(aMin, aMax);
    child->SetSizeDelta(delta);
    child->SetAnchoredPosition(position);
}

}  // namespace engine

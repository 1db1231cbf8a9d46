#pragma once
// A scroll view: a content rect moved inside a viewport rect (which clips it with a RectMask2D
// set up by the builder) by dragging, the mouse wheel, or code. After a drag it glides on and
// slows down (inertia); at the edges it either stops (Clamped) or is pulled back (Elastic).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    // Raised with the normalized position whenever the content moved.
    OwnedEvent<ScrollRect, Vector2> OnValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The rect the content is seen through; this object's rect when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Horizontal = false;
    bool Vertical = true;
    Movement MovementType = Movement::Elastic;
    // Seconds the elastic pull takes to bring the content mostly back.
    float Elasticity = 0.1f;
    bool Inertia = true;
    // Fraction of the speed left after one second of gliding.
    float DecelerationRate = 0.135f;
    // Canvas units moved per wheel step.
    float ScrollSensitivity = 80;

    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    // 0 at the left / bottom end, 1 at the right / top end; 0 on an axis that cannot move.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    // Scrolls the least needed to show a screen rect (the selected row) inside the viewport.
    void ScrollToShow(Rect screenRect);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Glides, pulls back from the edges, and reports moves (after every Update).
    void LateUpdate() override;

private:
    // The content's bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content must move to sit inside its limits (zero when it does).
    Vector2 Overshoot(Vector2 extraMove = {}) const;
    // Whether a move of the content is pulled back inside its limits at once.
    enum class Clamping { ToLimits, None };
    // Clamped unless the movement is unrestricted.
    Clamping MovementClamping() const;
    // Moves the content by `delta` in viewport units.
    void MoveContent(Vector2 delta, Clamping clamping);
    void SetContentPosition(Vector2 position);
    float RubberBand(float overshoot, float viewSize) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _dragging = false;
    Vector2 _pointerStart{};  // viewport-local point where the drag began
    Vector2 _contentStart{};  // content anchored position then
    Vector2 _velocity{};
    Vector2 _previousPosition{};
    bool _hasPrevious = false;
};

}  // namespace engine

#pragma once
// A value between a minimum and a maximum, set by dragging along the slider or with the arrow
// keys while it is selected. A fill rect stretches from the start to the value and a handle
// rect stands at the value; both are placed by their anchors inside their parents.

#include "engine/core/Event.h"
#include "engine/ui/Notify.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public IMoveHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Raised with the new value after it changed.
    OwnedEvent<Slider, float> OnValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);

    float Value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers); notifies only on change.
    void SetValue(float v) { Set(v, Notify::Yes); }
    void SetValueWithoutNotify(float v) { Set(v, Notify::No); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* FillRect() const { return _fill.Get(); }
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool OnMove(AxisEventData& e) override;

private:
    void Set(float v, Notify notify);
    float Clamp(float v) const;
    void UpdateRects();
    void SetFromPointer(Vector2 screen);
    bool IsHorizontal() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
    }
    bool IsReversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

}  // namespace engine

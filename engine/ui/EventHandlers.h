#pragma once
// The interfaces a component implements to hear UI events. The event system sends each event
// to the nearest object, from the one under the pointer up through its parents, that has an
// active and enabled component with the matching interface.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    // The pointer came over the object or one of its children.
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Pressed and released on the same handler, without a drag in between.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // The pointer went down on something this object could drag.
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // The mouse wheel turned over the object.
    virtual void OnScroll(PointerEventData& e) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};

class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    // Enter or Space on the selected object.
    virtual void OnSubmit(BaseEventData& e) = 0;
};

class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    // An arrow key while the object is selected; true when the object used the key itself
    // (a slider moving its value), so the selection stays.
    virtual bool OnMove(AxisEventData& e) = 0;
};

}  // namespace engine

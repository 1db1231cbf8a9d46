#pragma once
// What a component that sizes or places rects implements. The layout pass first asks every
// group, children before parents, to measure (CalculateLayoutInput), then, parents before
// children, to place: self controllers (a content size fitter) size their own rect, then
// groups place their children. Widths are settled before heights.

#include "engine/ui/RectTransform.h"

namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(Axis axis) = 0;
};

// Sizes its own rect (content size fitter).
class ILayoutSelfController : public ILayoutController {};

// Places and sizes its children, and reports the size it needs (layout groups).
class ILayoutGroup : public ILayoutController {
public:
    virtual void CalculateLayoutInput(Axis axis) = 0;
};

}  // namespace engine

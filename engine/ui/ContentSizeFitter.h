#pragma once
// Sizes its own rect to what its content asks for (the layout elements and group on the same
// object), per axis: left alone, the minimum size, or the preferred size. Scroll lists use it
// so the content grows with its rows.

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _fit[0]; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode m) { SetFit(0, m); }
    void SetVerticalFit(FitMode m) { SetFit(1, m); }

    void SetLayout(Axis axis) override;

    // Registered with the layout pass while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetFit(int axis, FitMode m);

    FitMode _fit[2]{FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine

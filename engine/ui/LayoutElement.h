#pragma once
// Overrides the sizes a layout group reads for this object; a negative value leaves the
// question to the other elements on the object (an image, a text).

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement {
public:
    float MinWidth() const override { return _minWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredWidth() const override { return _preferredWidth; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _priority; }
    // Left out of the parent's group: it keeps the place and size it is given directly.
    bool IgnoreLayout() const override { return _ignoreLayout; }

    void SetMinWidth(float v) { Set(_minWidth, v); }
    void SetMinHeight(float v) { Set(_minHeight, v); }
    void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
    void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
    void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
    void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
    void SetLayoutPriority(int p);
    void SetIgnoreLayout(bool ignore);
    // Preferred width and height at once.
    void SetPreferredSize(float width, float height) {
        SetPreferredWidth(width);
        SetPreferredHeight(height);
    }

    // A change here moves the parent's group.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float v);
    void MarkDirty();

    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _priority = 1;
    bool _ignoreLayout = false;
};

}  // namespace engine

#pragma once
// What a component tells the layout system about its size. Negative values mean "no opinion".

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Higher priority wins when several elements on one object answer.
    virtual int LayoutPriority() const { return 0; }
    // True asks the parent's layout group to leave this object where and as large as it is.
    virtual bool IgnoreLayout() const { return false; }
};

}  // namespace engine

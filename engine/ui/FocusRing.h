#pragma once
// The outline drawn around the control that holds the keyboard selection, on top of the rest
// of its canvas. The event system creates it and moves it over the selected control.

#include "engine/ui/Graphic.h"

namespace engine {

class FocusRing : public Graphic {
public:
    FocusRing();

    float Thickness() const { return _thickness; }
    void SetThickness(float t);
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r);

    // Places the ring around a screen rectangle (the selected control's bounds).
    void Surround(Rect screenRect);

protected:
    // A rounded outline `Thickness` wide along the inside of the ring's rect.
    void OnPopulateMesh(Mesh& mesh) override;

private:
    float _thickness = 6;
    float _cornerRadius = 24;
};

}  // namespace engine

#pragma once
// The root of a UI tree drawn over the screen. Its rect covers the screen in canvas units:
// screen pixels divided by the scale factor, which is the canvas transform's local scale.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
public:
    // Canvases draw in ascending order; the later one is on top and gets the pointer first.
    int SortingOrder = 0;

    float ScaleFactor() const;
    void SetScaleFactor(float scale);
    RectTransform* GetRectTransform() const;

    // Fits the canvas rect to the screen at the current scale factor.
    void UpdateRootRect();

    // Live canvases, in drawing order.
    static std::vector<Canvas*> All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Canvas*>& Registry();
};

// Multiplies the alpha of everything below it, and can switch off interaction for a subtree.
class CanvasGroup : public Component {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float a);
    bool Interactable = true;
    bool BlocksRaycasts = true;

    // Product of the alphas of the groups on this object and its ancestors.
    static float EffectiveAlpha(const GameObject* object);
    // False when a group on the object or above it turns interaction or raycasts off.
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);

private:
    float _alpha = 1;
};

// Clips the graphics below it to its own rect (drawing and pointer hits).
class RectMask2D : public Component {
public:
    // The intersection of every RectMask2D rect up the hierarchy, in screen space;
    // false when nothing clips the object.
    static bool ClipRectFor(const GameObject* object, Rect& clip);
};

}  // namespace engine

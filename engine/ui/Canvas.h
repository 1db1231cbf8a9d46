#pragma once
// The root of a UI tree drawn over the screen. Its rect covers the screen in canvas units:
// screen pixels divided by the scale factor, which is the canvas transform's local scale.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas final : public Component {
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
    CanvasGroup();
    ~CanvasGroup() override;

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
    // Every group in existence (enabled or not). Hit tests ask about a hierarchy many times a
    // frame and almost no object holds a group, so the questions are answered from this short
    // list instead of looking up the components of each object up the tree.
    static std::vector<CanvasGroup*>& Existing();
    // True when `go` holds at least one group.
    static bool HoldsGroup(const GameObject* go);

    float _alpha = 1;
};

// Clips the graphics below it to its own rect (drawing and pointer hits).
class RectMask2D : public Component {
public:
    RectMask2D();
    ~RectMask2D() override;

    // The intersection of every RectMask2D rect up the hierarchy, in screen space;
    // false when nothing clips the object.
    static bool ClipRectFor(const GameObject* object, Rect& clip);

private:
    // Every mask in existence, so that objects without one are passed over without a look-up
    // of their components (the raycaster asks for every graphic under the pointer).
    static std::vector<RectMask2D*>& Existing();
};

}  // namespace engine

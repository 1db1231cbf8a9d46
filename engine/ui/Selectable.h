#pragma once
// Base of the controls the player can use: interactable or not, a state (normal, highlighted,
// pressed, selected, disabled) shown as a tint on the target graphic, and a place in keyboard
// navigation. The tint multiplies the graphic's own colour. The selected tint shows only while
// the control holds a keyboard selection, since a mouse click leaves nothing to show.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, and no canvas group above turns interaction off.
    bool IsInteractable() const;
    // Whether the keyboard's selection may land on it; the pointer reaches it either way.
    bool Navigable() const { return _navigable; }
    void SetNavigable(bool on) { _navigable = on; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t);

    State CurrentState() const;
    RectTransform* GetRectTransform() const;

    // Live selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All();

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    // Takes the graphic on its own object as target when none is set.
    void Awake() override;
    // Joins navigation and shows its state.
    void OnEnable() override;
    // Leaves navigation and forgets the pointer.
    void OnDisable() override;

protected:
    // Shows the current state on the target graphic.
    void UpdateVisuals();
    bool IsPointerDown() const { return _pointerDown; }

private:
    bool _interactable = true;
    bool _navigable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    Transition _transition = Transition::ColorTint;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _keyboardSelected = false;
};

}  // namespace engine

#pragma once
// Turns this frame's input into UI events (one per scene): the pointer is raycast to the
// topmost graphic under it and pointer down / up / click / enter / exit / drag / scroll go to
// the nearest handler up from there; a press selects the control under it; arrow keys and Tab
// move the selection between controls, Enter or Space submits the selected one. A selection
// made with the keyboard shows a focus ring around the control.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class FocusRing;

// What made a selection: a keyboard selection shows the focus ring, a pointer's does not.
enum class SelectedBy { Pointer, Keyboard };

class EventSystem : public Component {
public:
    // The enabled event system, if any.
    static EventSystem* Current() { return _current; }

    // Pixels the pointer must move, while held, before a drag begins.
    float DragThreshold = 10;

    GameObject* CurrentSelected() const { return _selected.Get(); }
    // Deselects the old object and selects the new one (nullptr: nothing selected).
    void SetSelected(GameObject* go, SelectedBy by = SelectedBy::Pointer);
    // The selection was made with the keyboard, so the focus ring shows.
    bool KeyboardFocus() const { return _keyboardFocus; }
    // The object under the pointer at its last event.
    GameObject* Hovered() const { return _pointer.PointerEnter.Get(); }
    // The ring, once a keyboard selection made it.
    FocusRing* GetFocusRing() const;
    // How many times the pointer has been raycast to find what it is over.
    uint64_t HoverLookups() const { return _hoverLookups; }

    // Handles every input event of this frame, in order (the input phase).
    void Process();
    // Moves the focus ring over the keyboard selection, or hides it (after layout).
    void UpdateFocusRing();

    // Hooks into the input phase of the engine and becomes the current event system.
    void OnEnable() override;
    void OnDisable() override;

private:
    void PointerMove(Vector2 p);
    void PointerDown(Vector2 p);
    void PointerUp(Vector2 p);
    void Scroll(Vector2 p, Vector2 steps);
    void KeyDown(KeyCode key, Modifier mods);
    void UpdateHover(Vector2 p);
    void PointerLeave();
    void Navigate(MoveDirection direction);
    void NavigateTab(bool forward);
    void Submit();
    // Scrolls a keyboard-selected row of a list into view.
    void RevealInList(GameObject* go);

    static inline EventSystem* _current = nullptr;
    Connection _hook;
    PointerEventData _pointer;
    bool _pointerKnown = false;
    bool _pressed = false;
    uint64_t _hoverStamp = 0;
    // A resting pointer over a scene that keeps moving: the hover is looked at again when the
    // scene has stood still for a frame, or every HOVER_RECHECK_SECONDS while it moves.
    uint64_t _stampSeen = 0;      // the placement stamp the previous frame's input saw
    double _hoverCheckedAt = -1;  // unscaled time of the last look under a resting pointer
    uint64_t _hoverLookups = 0;
    static constexpr double HOVER_RECHECK_SECONDS = 0.25;
    Vector2 _hoverPosition{};  // where the pointer was when the hover was last worked out
    std::vector<Ref<GameObject>> _hoverChain;
    Ref<GameObject> _selected;
    bool _keyboardFocus = false;
    Ref<GameObject> _ring;
};

}  // namespace engine

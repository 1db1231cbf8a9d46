/*
 * Turns the frame's input events into calls on UI handler interfaces, driven from the engine's
 * input phase while the component is enabled. Moves, presses and wheel turns first refresh what
 * lies under the pointer, then presses, drags, clicks and scrolls are worked out from one shared
 * _pointer record that the handlers receive. Keys move or submit the selection instead. Both
 * routes select through SetSelected, which also notes whether the keyboard did it, and
 * UpdateFocusRing reads that note to show or hide the ring. Objects kept between events are held
 * as references and tested for null when read back.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Navigator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

void EventSystem::OnEnable() {
    if (_current && _current != this) {
        Log::Warning("A second event system is enabled: ", DebugName(), " takes over");
    }
    _current = this;
    // Without a current engine no hook is made, so enabling alone does not get Process called.
    if (Engine* engine = Engine::Current()) {
        _hook = engine->ConnectHook(FramePhase::Input, [this] { Process(); });
    }
}

void EventSystem::OnDisable() {
    _hook.Reset();
    // Another system may have taken over since this one was enabled; its claim has to survive this
    // one being disabled.
    if (_current == this) _current = nullptr;
}

FocusRing* EventSystem::GetFocusRing() const {
    GameObject* ring = _ring.Get();
    return ring ? ring->GetComponent<FocusRing>() : nullptr;
}

// Handles the events one after another, so a press and a release within one frame still make a
// click. Afterwards it decides whether a pointer that sent nothing this frame needs a fresh hover
// look-up.
void EventSystem::Process() {
    bool sawPointer = false;
    for (const InputEvent& e : Input::FrameEvents()) {
        switch (e.Type) {
            case InputEvent::Kind::PointerMove: PointerMove(e.Position); break;
            case InputEvent::Kind::PointerDown: PointerDown(e.Position); break;
            case InputEvent::Kind::PointerUp: PointerUp(e.Position); break;
            case InputEvent::Kind::PointerLeave: PointerLeave(); break;
            case InputEvent::Kind::Wheel: Scroll(e.Position, e.Delta); break;
            case InputEvent::Kind::KeyDown: KeyDown(e.Key, e.Mods); break;
            case InputEvent::Kind::KeyUp:
            case InputEvent::Kind::Touches: break;
        }
        sawPointer = sawPointer || e.Type == InputEvent::Kind::PointerMove ||
                     e.Type == InputEvent::Kind::PointerDown ||
                     e.Type == InputEvent::Kind::PointerLeave ||
                     e.Type == InputEvent::Kind::PointerUp || e.Type == InputEvent::Kind::Wheel;
    }
    // Things may have moved under a resting pointer: look again once they stand still for a
    // frame, and only now and then while they keep moving (an animation moves something every
    // frame, and a look walks the whole scene).
    Scene* scene = GetScene();
    if (!scene) return;
    const uint64_t stamp = scene->PlacementStamp();
    const bool moving = stamp != _stampSeen;
    // Stored before the early return below, so frames with pointer input also count when the next
    // frame asks whether the scene is still moving.
    _stampSeen = stamp;
    if (sawPointer || !_pointerKnown || stamp == _hoverStamp) return;
    const double now = Time::UnscaledTime();
    // Say the last look-up was at stamp 5. A frame reading 6 counts as moving and looks only if
    // HOVER_RECHECK_SECONDS have passed since the last look made here; a following frame that
    // reads 6 again looks at once. A negative time lets the look through, and so does a clock that
    // went backwards, which would otherwise stretch the wait.
    if (!moving || _hoverCheckedAt < 0 || now - _hoverCheckedAt >= HOVER_RECHECK_SECONDS ||
        now < _hoverCheckedAt) {
        _hoverCheckedAt = now;
        UpdateHover(_pointer.Position);
    } else {
        // The frame that finds the scene still comes even when nothing else asks for one.
        Time::RequestFrameWithin(0);
    }
}

// Finds the graphic under the point and tells objects about the difference between the old and new
// chains of hovered ancestors. PointerDown and Scroll rely on it having set PointerEnter before
// they pick their targets.
void EventSystem::UpdateHover(Vector2 p) {
    Scene* scene = GetScene();
    if (!scene) return;
    // The same point over an unchanged scene hits the same graphic: a press after a move to
    // its point, or a release where it was pressed, need not look again.
    if (_pointerKnown && p == _hoverPosition && scene->PlacementStamp() == _hoverStamp) {
        _pointer.Position = p;
        return;
    }
    _pointerKnown = true;
    // Read before the handlers below run: if one of them moves something, the scene's stamp no
    // longer matches and Process looks again.
    _hoverStamp = scene->PlacementStamp();
    _hoverPosition = p;
    ++_hoverLookups;
    Graphic* hit = GraphicRaycaster::Raycast(*scene, p);
    GameObject* target = hit ? hit->GetGameObject() : nullptr;
    // With the same target the chain is left as it is. A null target needs the second test:
    // PointerEnter can read null because the hovered object is gone, while its ancestors in the
    // chain are still owed their exit.
    if (target == _pointer.PointerEnter.Get() && (target || _hoverChain.empty())) return;
    std::vector<GameObject*> chain;
    // Runs from the target up to the root, so exits and enters reach children before their
    // parents.
    for (GameObject* go = target; go; go = go->GetParent()) chain.push_back(go);
    _pointer.Position = p;
    _pointer.PointerEnter = target;
    const std::vector<Ref<GameObject>> old = std::move(_hoverChain);
    _hoverChain.clear();
    for (const auto& ref : old) {
        GameObject* go = ref.Get();
        // Going from button A to button B inside the same panel, A gets an exit and B an enter,
        // while the panel is in both chains and hears nothing.
        if (go && std::find(chain.begin(), chain.end(), go) == chain.end()) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                go, [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
        }
    }
    for (GameObject* go : chain) {
        const bool wasIn = std::any_of(old.begin(), old.end(),
                                       [&](const Ref<GameObject>& r) { return r.Get() == go; });
        if (!wasIn) {
            ExecuteEvents::Execute<IPointerEnterHandler>(
                go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
        }
    }
    for (GameObject* go : chain) _hoverChain.emplace_back(go);
}

void EventSystem::PointerMove(Vector2 p) {
    // The delta must be taken before Position is overwritten.
    _pointer.Delta = p - _pointer.Position;
    _pointer.Position = p;
    UpdateHover(p);
    GameObject* drag = _pointer.PointerDrag.Get();
    if (!_pressed || !drag) return;
    // Measured from the press point, not the last move, so many small steps add up to a drag. Once
    // begun, the drag goes on even if the pointer returns to where it started.
    if (!_pointer.Dragging && (p - _pointer.PressPosition).Length() >= DragThreshold) {
        _pointer.Dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        // A drag of something else (a list under a button) takes the press from it: no click.
        GameObject* press = _pointer.PointerPress.Get();
        if (press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
            // Cleared so that the release does not send this object a second OnPointerUp.
            _pointer.PointerPress = nullptr;
        }
        _pointer.EligibleForClick = false;
    }
    if (_pointer.Dragging) {
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_pointer); });
    }
}

void EventSystem::PointerDown(Vector2 p) {
    _pointer.Delta = {};
    _pointer.Position = p;
    UpdateHover(p);
    _pointer.PressPosition = p;
    _pointer.Dragging = false;
    _pointer.EligibleForClick = true;
    _pressed = true;
    GameObject* target = _pointer.PointerEnter.Get();
    // A press where nothing handles selection passes null here and so clears the selection.
    SetSelected(ExecuteEvents::HandlerObject<ISelectHandler>(target), SelectedBy::Pointer);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // A component that handles clicks but not presses still has to be remembered as pressed, or
    // the comparison in PointerUp would refuse its click.
    if (!press) press = ExecuteEvents::HandlerObject<IPointerClickHandler>(target);
    _pointer.PointerPress = press;
    GameObject* drag = ExecuteEvents::HandlerObject<IDragHandler>(target);
    _pointer.PointerDrag = drag;
    if (drag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_pointer); });
    }
}

void EventSystem::PointerUp(Vector2 p) {
    // A release at a new point is treated as a move first, so the hover and a running drag catch
    // up before the click target is chosen.
    if (!(p == _pointer.Position)) PointerMove(p);
    if (!_pressed) return;
    _pressed = false;
    GameObject* press = _pointer.PointerPress.Get();
    if (press) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            press, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    }
    GameObject* click =
        ExecuteEvents::HandlerObject<IPointerClickHandler>(_pointer.PointerEnter.Get());
    // Both ends must resolve to the same object: pressing button A and releasing over button B
    // clicks neither. A drag has cleared EligibleForClick by now, even one that ended back over A.
    if (press && click == press && _pointer.EligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            click, [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    GameObject* drag = _pointer.PointerDrag.Get();
    if (drag && _pointer.Dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    // Reset after the handlers have run, so OnEndDrag still sees Dragging set and the drag object
    // in place.
    _pointer.Dragging = false;
    _pointer.EligibleForClick = false;
    _pointer.PointerPress = nullptr;
    _pointer.PointerDrag = nullptr;
}

void EventSystem::PointerLeave() {
    // Ends the press while PointerEnter and the hover chain are still set, since PointerUp reads
    // them; a running drag thus gets its OnEndDrag.
    if (_pressed) PointerUp(_pointer.Position);
    // Nothing is under a pointer that is gone, until it comes back; the scene changing under
    // its last place does not bring the hover back either.
    _pointerKnown = false;
    for (const auto& ref : _hoverChain) {
        if (GameObject* go = ref.Get()) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                go, [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
        }
    }
    _hoverChain.clear();
    _pointer.PointerEnter = nullptr;
}

void EventSystem::Scroll(Vector2 p, Vector2 steps) {
    _pointer.Delta = p - _pointer.Position;
    _pointer.Position = p;
    UpdateHover(p);
    _pointer.ScrollDelta = steps;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        _pointer.PointerEnter.Get(), [&](IScrollHandler& h) { h.OnScroll(_pointer); });
    // The record is shared with later events, which must not carry this wheel step.
    _pointer.ScrollDelta = {};
}

void EventSystem::SetSelected(GameObject* go, SelectedBy by) {
    const bool fromKeyboard = by == SelectedBy::Keyboard;
    GameObject* old = _selected.Get();
    // Set before the same-object return below, and the scene is marked changed there too: clicking
    // an object that was reached by keyboard alters the focus ring though the selection stays the
    // same.
    _keyboardFocus = go && fromKeyboard;
    if (Scene* s = GetScene()) s->MarkChanged();
    BaseEventData e;
    e.FromKeyboard = fromKeyboard;
    if (old == go) {
        // Re-selecting by keyboard after a click shows the keyboard state.
        if (go)
            ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(e); });
        return;
    }
    // Stored before the handlers run, so one that asks for the selection already gets the new
    // object.
    _selected = go;
    if (old)
        ExecuteEvents::Execute<IDeselectHandler>(old,
                                                 [&](IDeselectHandler& h) { h.OnDeselect(e); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(e); });
    // A clicked object is not scrolled, which would shift the list under the pointer.
    if (go && fromKeyboard) RevealInList(go);
}

void EventSystem::RevealInList(GameObject* go) {
    auto* selectable = go->GetComponent<Selectable>();
    auto* rect = AsRect(go->GetTransform());
    if (!selectable || !rect) return;
    if (ScrollRect* list = Navigator::ListHolding(selectable)) {
        list->ScrollToShow(rect->WorldRect());
    }
}

void EventSystem::KeyDown(KeyCode key, Modifier mods) {
    switch (key) {
        case KeyCode::Tab: NavigateTab(mods != Modifier::Shift); break;
        case KeyCode::Up: Navigate(MoveDirection::Up); break;
        case KeyCode::Down: Navigate(MoveDirection::Down); break;
        case KeyCode::Left: Navigate(MoveDirection::Left); break;
        case KeyCode::Right: Navigate(MoveDirection::Right); break;
        case KeyCode::Enter:
        case KeyCode::Space: Submit(); break;
        default: break;
    }
}

void EventSystem::Navigate(MoveDirection direction) {
    Scene* scene = GetScene();
    if (!scene) return;
    GameObject* current = _selected.Get();
    Selectable* from = current ? current->GetComponent<Selectable>() : nullptr;
    // With no usable starting point a direction means nothing, so whichever arrow was pressed acts
    // like Tab going forward.
    if (!Navigator::IsCandidate(*scene, from)) {
        NavigateTab(true);
        return;
    }
    AxisEventData e;
    e.FromKeyboard = true;
    e.Direction = direction;
    if (auto* mover = ExecuteEvents::HandlerOn<IMoveHandler>(current)) {
        if (mover->OnMove(e)) {
            // Selecting the same object again turns keyboard focus on, so a slider that was
            // clicked and then moved with the arrows gains the ring.
            SetSelected(current, SelectedBy::Keyboard);
            return;
        }
    }
    if (Selectable* next = Navigator::InDirection(from, direction, Navigator::Candidates(*scene))) {
        SetSelected(next->GetGameObject(), SelectedBy::Keyboard);
    }
}

void EventSystem::NavigateTab(bool forward) {
    Scene* scene = GetScene();
    if (!scene) return;
    GameObject* current = _selected.Get();
    Selectable* from = current ? current->GetComponent<Selectable>() : nullptr;
    // When no next control is found the selection stays where it was.
    if (Selectable* next =
            Navigator::InReadingOrder(from, forward, Navigator::Candidates(*scene))) {
        SetSelected(next->GetGameObject(), SelectedBy::Keyboard);
    }
}

void EventSystem::Submit() {
    Scene* scene = GetScene();
    GameObject* current = _selected.Get();
    if (!scene || !current) return;
    // The control may have stopped being a candidate after it was selected, so this is tested at
    // the key press.
    if (!Navigator::IsCandidate(*scene, current->GetComponent<Selectable>())) return;
    BaseEventData e;
    e.FromKeyboard = true;
    ExecuteEvents::Execute<ISubmitHandler>(current, [&](ISubmitHandler& h) { h.OnSubmit(e); });
}

// Keeps one ring object, made on first need, hidden when not wanted and moved along when the
// selection is in another canvas. If the ring is gone, its reference reads null and a new one is
// built.
void EventSystem::UpdateFocusRing() {
    GameObject* selected = _selected.Get();
    GameObject* ring = _ring.Get();
    const bool show = _keyboardFocus && selected && selected->ActiveInHierarchy();
    if (!show) {
        if (ring) ring->SetActive(false);
        return;
    }
    Canvas* canvas = selected->GetComponentInParent<Canvas>();
    auto* target = AsRect(selected->GetTransform());
    if (!canvas || !target) return;
    if (!ring) {
        ring = GameObject::CreateWith<RectTransform>("FocusRing", canvas->GetTransform());
        // Keeps a layout group on the canvas from placing the ring as one of its items.
        ring->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        ring->AddComponent<FocusRing>();
        _ring = ring;
    } else if (ring->GetParent() != canvas->GetGameObject()) {
        ring->GetTransform()->SetParent(canvas->GetTransform(), WorldPosition::Reset);
    }
    ring->SetActive(true);
    // Repeated on each showing, because children added to the canvas later would otherwise come
    // after the ring.
    ring->GetTransform()->SetAsLastSibling();
    ring->GetComponent<FocusRing>()->Surround(target->WorldRect());
}

}  // namespace engine

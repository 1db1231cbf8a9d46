#pragma once
// A control that does something when clicked, or submitted with Enter or Space while selected.

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Raised on each click of an interactable, active button.
    OwnedEvent<Button> OnClick;

    // Conveniences over OnClick: a listener is identified by its owner.
    void AddListener(const void* owner, std::function<void()> listener) {
        OnClick.Subscribe(owner, std::move(listener));
    }
    void RemoveListener(const void* owner) { OnClick.Unsubscribe(owner); }
    template <typename T>
    void AddListener(T* target, void (T::*method)()) {
        OnClick.Subscribe(target, method);
    }
    template <typename T>
    void RemoveListener(T* target, void (T::*method)()) {
        OnClick.Unsubscribe(target, method);
    }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

private:
    void Press();
};

}  // namespace engine

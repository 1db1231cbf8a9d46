#pragma once
// An on/off switch. Listeners hear the new state only when it changes; the optional graphic
// (a check mark) is enabled exactly while the toggle is on.

#include "engine/core/Event.h"
#include "engine/ui/Notify.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Raised with the new state after it changed.
    OwnedEvent<Toggle, bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, Notify::Yes); }
    void SetIsOnWithoutNotify(bool on) { Set(on, Notify::No); }

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    // Shows the check mark for the current state.
    void OnEnable() override;

private:
    void Set(bool on, Notify notify);
    void Flip();
    void ShowGraphic();

    bool _isOn = false;
    Ref<Graphic> _graphic;
};

}  // namespace engine

#pragma once
// Makes a button give a little under the finger: it shrinks while pressed and comes back when
// the press ends.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace UITemplate {

class PressScale : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    float PressedScale = 0.96f;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // A button switched off in the middle of a press comes back at its full size.
    void OnDisable() override;

private:
    void SetScale(float scale);
    bool _pressed = false;
};

}  // namespace UITemplate

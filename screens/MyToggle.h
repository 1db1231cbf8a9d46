#pragma once
// The look of one settings switch: its glyph and icon take the on or off tint, and the on or
// off picture is shown.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace UITemplate {

// What the scene builds for a MyToggle and binds to it.
struct MyToggleParts {
    engine::Ref<engine::Text> _iconText;
    engine::Color _activeColor = engine::Color::White();
    engine::Color _disableColor = engine::Color::White();
    engine::Ref<engine::Image> _activeStateImage;
    engine::Ref<engine::Image> _disableStateImage;
    engine::Ref<engine::Toggle> _toggle;
};

class MyToggle : public engine::Component, public engine::Wired<MyToggleParts> {
public:
    engine::Ref<engine::Image> _iconImage;  // none in this game's switches

    // Shows the switch's state.
    void OnValueChanged();

    // Shows the state the switch has now and follows its changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    // Shows or hides a state picture together with what is drawn on it.
    static void ShowPicture(const engine::Ref<engine::Image>& picture, bool shown);

    engine::Connections _subscriptions;  // the switch's changes while enabled
};

}  // namespace UITemplate

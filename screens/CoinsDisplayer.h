#pragma once
// A coins label: the text label of its own object, kept for the coins the game may count.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace UITemplate {

class CoinsDisplayer : public engine::Component {
public:
    engine::Ref<engine::Text> _coinsText;

    // Takes the label of its own object.
    void Awake() override;
};

}  // namespace UITemplate

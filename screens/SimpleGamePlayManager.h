#pragma once
// Gives a button the look at the whole board.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace UITemplate {

class SimpleGamePlayManager : public engine::Component {
public:
    SimpleGamePlayManager();

    engine::Ref<engine::Text> _currentPointsText;  // not written

    void Skip();
};

}  // namespace UITemplate

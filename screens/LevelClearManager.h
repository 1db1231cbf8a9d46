#pragma once
// The level-clear panel's button.

#include "engine/core/Component.h"

namespace UITemplate {

class LevelClearManager : public engine::Component {
public:
    LevelClearManager();

    void NextLevel();
};

}  // namespace UITemplate

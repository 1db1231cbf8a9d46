#pragma once
// F9 opens the tuning panel over the current screen and closes it again.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace app {

class TuningHotkey : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;

    // Reads the key each frame.
    void Update() override;
};

}  // namespace app

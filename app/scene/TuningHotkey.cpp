/*
 * Flips the panel's active flag when F9 is released, if set.
 */
#include "app/scene/TuningHotkey.h"

#include "engine/input/Input.h"

namespace app {

void TuningHotkey::Update() {
    if (Panel && engine::Input::GetKeyUp(engine::KeyCode::F9))
        Panel->SetActive(!Panel->ActiveSelf());
}

}  // namespace app

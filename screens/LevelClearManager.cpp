/*
 * Hands the button's press straight to GameEvents and keeps no state itself.
 */
#include "screens/LevelClearManager.h"

#include "shell/GameEvents.h"

namespace UITemplate {

LevelClearManager::LevelClearManager() {
    DefineOperation("NextLevel", &LevelClearManager::NextLevel);
}

void LevelClearManager::NextLevel() { GameEvents::NextLevel(); }

}  // namespace UITemplate

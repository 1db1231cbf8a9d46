/*
 * Registers "Skip" as a named operation and forwards it straight to the shell's skip action.
 */
#include "screens/SimpleGamePlayManager.h"

#include "shell/GameEvents.h"

namespace UITemplate {

SimpleGamePlayManager::SimpleGamePlayManager() {
    DefineOperation("Skip", &SimpleGamePlayManager::Skip);
}

void SimpleGamePlayManager::Skip() { GameEvents::SkipAction(); }

}  // namespace UITemplate

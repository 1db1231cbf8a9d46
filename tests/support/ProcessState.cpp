/*
 * Resets static state that outlives a test, so that one test's result doesn't depend on which
 * tests ran before it.
 */
#include "tests/support/ProcessState.h"

#include "gameplay/Scores.h"
#include "localisation/MultiLanguageManager.h"
#include "shell/GameManager.h"

namespace testing_support {

void ResetProcessState() {
    GameManager::ResetState();
    Scores::ResetRecord();
    Scores::Instance().CurrentDifficulty = LevelDifficulty{};
    Scores::Instance().CurrentLevel = 0;
    MultiLanguage::MultiLanguageManager::ResetState();
}

}  // namespace testing_support

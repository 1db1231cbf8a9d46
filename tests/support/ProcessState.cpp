#include "tests/support/ProcessState.h"

#include "gameplay/PlatformSeamsControl.h"
#include "gameplay/Scores.h"
#include "shell/GameManager.h"

namespace testing_support {

void ResetProcessState(KeepStore keep) {
    if (keep == KeepStore::No) seams::control::Reset();
    GameManager::ResetState();
    Scores::ResetRecord();
    Scores::Instance().CurrentDifficulty = LevelDifficulty{};
    Scores::Instance().CurrentLevel = 0;
}

}  // namespace testing_support

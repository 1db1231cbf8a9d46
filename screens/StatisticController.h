#pragma once
// One row of the statistics list: a difficulty's colour band and translated name, the stages
// reached over the stages it has, and the average time of a cleared board; choosing the row
// opens that difficulty's level list.

#include "engine/core/Component.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelDifficulty.h"

namespace UITemplate {

// What the scene builds for a StatisticController and binds to it.
struct StatisticControllerParts {
    engine::Ref<engine::Text> _difficultyText;
    engine::Ref<engine::Text> _levelsText;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Image> _difficultyImage;
};

class StatisticController : public engine::Component,
                            public engine::Wired<StatisticControllerParts> {
public:
    StatisticController();

    // Shows "completed/levels" and the average time as "minutes:seconds" (no leading zeros).
    void SetDifficulty(const LevelDifficulty& difficulty, int levelsCount, int completedCount,
                       float averageTime);
    // The row's button: the difficulty becomes the current one and its level list is shown.
    void LoadLevel();

    const LevelDifficulty& Difficulty() const { return _difficulty; }

private:
    LevelDifficulty _difficulty;
};

}  // namespace UITemplate

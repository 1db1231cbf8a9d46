/*
 * Builds the list when enabled and tears it down when disabled. For each preset, OnEnable
 * instantiates a row under _statistics, maps the difficulty type to a stage-table index, and hands
 * the table's size and the recorded figures to the row's StatisticController. That index links the
 * presets, the controller's stage tables and GameStatistics, so the three must agree on it.
 */
#include "screens/StatisticManager.h"

#include <algorithm>
#include <stdexcept>

#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "screens/ListTeardown.h"
#include "screens/StatisticController.h"
#include "services/GameStatistics.h"

namespace UITemplate {

namespace {

// The difficulty index whose stage table a preset plays; -1 for types with no table of their own.
int IndexOf(DifficultyType type) {
    switch (type) {
        case DifficultyType::Easy: return 0;
        case DifficultyType::Medium: return 1;
        case DifficultyType::Advance: return 2;
        default: return -1;
    }
}

// Counts the live controller's own table, or the default one while no controller exists, so the
// list also works outside a game. Unknown indexes have 0 stages.
int StagesOf(int index) {
    const GameController* controller = GameController::Instance;
    switch (index) {
        case 0:
            return static_cast<int>(controller ? controller->EasyStages.size()
                                               : stage_defaults::EasyStages().size());
        case 1:
            return static_cast<int>(controller ? controller->NormalStages.size()
                                               : stage_defaults::NormalStages().size());
        case 2:
            return static_cast<int>(controller ? controller->HardStages.size()
                                               : stage_defaults::HardStages().size());
        default: return 0;
    }
}

}  // namespace

void StatisticManager::OnEnable() {
    if (!GamePresets::Instance || !_statistics) return;
    for (const LevelDifficulty& difficulty : GamePresets::Instance->Difficulties) {
        engine::GameObject* row = RowTemplate.Instantiate(_statistics.Get());
        auto* controller = row ? row->GetComponent<StatisticController>() : nullptr;
        if (!controller)
            throw std::logic_error("the statistics row template has no StatisticController");
        // Each row answers to its difficulty's name, so a script can choose it.
        if (!difficulty.DifficultyName.empty()) row->SetName(difficulty.DifficultyName);
        const int index = IndexOf(difficulty.DifficultyType);
        const int stages = StagesOf(index);
        // Capped so the row can't show more stages than exist: 12 recorded against a table of 10
        // gives 10. Index -1 skips the recorded figures and shows 0 of 0.
        const int reached = index < 0 ? 0 : std::min(GameStatistics::StagesReached(index), stages);
        const float average = index < 0 ? 0.0f : GameStatistics::AverageSeconds(index);
        controller->SetDifficulty(difficulty, stages, reached, average);
    }
}

// Without this the next OnEnable would add its rows below the old ones.
void StatisticManager::OnDisable() { DestroyListItems(_statistics.Get()); }

}  // namespace UITemplate

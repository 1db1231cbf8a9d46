/*
 * Runs the countdown and the board's play time frame by frame, but only in the one registered
 * instance and only while the controller says the game has started.
 */
#include "gameplay/TimeManager.h"

#include "engine/core/UniqueInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/GameController.h"

void TimeManager::Awake() { _duplicate = !engine::ClaimUniqueInstance(this, Instance); }

void TimeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TimeManager::SetTimer() {
    const int index = GameController::Instance ? GameController::Instance->CurrentDifficulty() : 0;
    // The clamp keeps any difficulty index inside the three-entry table.
    _timerDuration = TimerValues[static_cast<size_t>(std::clamp(index, 0, 2))];
}

void TimeManager::Update() {
    if (_duplicate || !GameController::Instance || !GameController::Instance->GameStarted()) return;
    _timerDuration = std::max(0.0f, _timerDuration - engine::Time::DeltaTime());
    _boardPlayTime += engine::Time::DeltaTime();
    // The duration is never negative here, so rounding up gives 0 only at exactly zero: 0.01
    // seconds left still counts as 1.
    if (std::ceil(_timerDuration) == 0) TimeOver.Raise();
}

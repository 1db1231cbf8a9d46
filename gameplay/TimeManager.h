#pragma once
// The countdown of the board in play: full time at every board, bonus time for matches, and
// TimeOver once it stands at zero while the game is in play.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TimeManager : public engine::Component {
public:
    static inline TimeManager* Instance = nullptr;

    // Seconds at the start of every board, by difficulty index.
    std::array<float, 3> TimerValues = {30, 50, 90};

    // Raised in every frame of play in which the countdown stands at zero.
    static inline engine::OwnedEvent<TimeManager> TimeOver;

    float TimerDuration() const { return _timerDuration; }
    // Full time for the difficulty the controller plays at.
    void SetTimer();
    void AddTimer(float amount) { _timerDuration += amount; }
    void LoadTimer(float amount) { _timerDuration = amount; }
    // Seconds the countdown has run on the board in play, for the statistics.
    float BoardPlayTime() const { return _boardPlayTime; }
    void ResetBoardPlayTime() { _boardPlayTime = 0; }

    // Becomes the one instance, or removes this duplicate.
    void Awake() override;
    // Counts down while the game is in play.
    void Update() override;
    void OnDestroy() override;

private:
    float _timerDuration = 0;
    float _boardPlayTime = 0;
    bool _duplicate = false;
};

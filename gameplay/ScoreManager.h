#pragma once
// Keeps the score of the game in progress and the best score ever reached (stored under
// "HIGHSCORE"), and announces both whenever they change.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ScoreManager : public engine::Component {
public:
    static inline ScoreManager* Instance = nullptr;

    int Score = 0;
    int HighScore = 0;
    bool HasNewHighScore = false;

    using Announcement = engine::OwnedEvent<ScoreManager, int>;
    static inline Announcement ScoreUpdated;      // the new score, after every change
    static inline Announcement HighscoreUpdated;  // the best score, after a change or reset

    static constexpr const char* HIGHSCORE = "HIGHSCORE";

    // Score back to 0 and the best score read from the store.
    void Reset();
    void AddScore(int amount);
    void UpdateHighScore(int newHighScore);

    // Becomes the one instance, or removes this duplicate.
    void Awake() override;
    // Announces the stored best score before the first frame.
    void Start() override;
    void OnDestroy() override;

private:
    bool _duplicate = false;
};

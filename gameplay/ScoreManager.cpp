/*
 * Adds up the running score, lifts the best score with it and raises an event for each. AddScore
 * goes through UpdateHighScore, which stores a new best without flushing the store.
 */
#include "gameplay/ScoreManager.h"

#include "engine/core/Math.h"
#include "engine/core/UniqueInstance.h"
#include "engine/prefs/PlayerPrefs.h"

void ScoreManager::Awake() { _duplicate = !engine::ClaimUniqueInstance(this, Instance); }

void ScoreManager::Start() {
    // The events are static, so a duplicate's reset would announce a score of 0 to the real
    // instance's listeners.
    if (!_duplicate) Reset();
}

void ScoreManager::OnDestroy() {
    // A duplicate being destroyed must leave the real instance registered.
    if (Instance == this) Instance = nullptr;
}

void ScoreManager::Reset() {
    Score = 0;
    ScoreUpdated.Raise(Score);
    HighScore = engine::PlayerPrefs::Current().GetInt(HIGHSCORE, 0);
    HasNewHighScore = false;
    HighscoreUpdated.Raise(HighScore);
}

void ScoreManager::AddScore(int amount) {
    // Held at the largest score instead of wrapping round to a negative one.
    Score = engine::SaturatingAdd(Score, amount);
    ScoreUpdated.Raise(Score);
    if (Score > HighScore) {
        UpdateHighScore(Score);
        HasNewHighScore = true;
    } else {
        // The flag describes the last addition only: a later AddScore(0) clears it.
        HasNewHighScore = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (HighScore < newHighScore) {
        HighScore = newHighScore;
        engine::PlayerPrefs::Current().SetInt(HIGHSCORE, HighScore);
        HighscoreUpdated.Raise(HighScore);
    }
}

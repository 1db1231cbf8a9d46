#pragma once
// The saved-game record and its JSON text: points, the board still in play, the countdown and
// the progression of the game.

#include <memory>
#include <string>
#include <string_view>

#include "gameplay/MatrixBoardPlace.h"

struct GameSave {
    int CurrentPoints = 0;
    // The controller's live board list itself (not a copy); null before the first capture.
    std::shared_ptr<BoardList> CurrentGameBoard;
    float CurrentTime = 0;
    int CurrentDifficultyIndex = 0;
    int CurrentStage = 0;
    bool SeenAds = false;
    bool StartedFromEasy = false;
    int CurrentLevelsForGrow = 0;

    // One JSON object, keys in field order, floats always with a decimal point; a sprite name
    // that is not UTF-8 is mended to U+FFFD as the preference store mends its strings.
    std::string ToJson() const;
    // Reads a record written by ToJson; false with the reason in `error` when the text is not
    // one. Fields that are absent keep their defaults; the board becomes a fresh list.
    static bool FromJson(std::string_view text, GameSave& out, std::string& error);
};

// Writes a float as a JSON number in its shortest round-trip form, always with a decimal point
// (engine::json::Writer::Float).
std::string JsonFloat(float value);

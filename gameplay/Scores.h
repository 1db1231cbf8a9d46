#pragma once
// The process-wide record of the player's choice (difficulty preset and level) and of the game
// in progress, with the operations that store that game and read it back.

#include <string>

#include "gameplay/GameSave.h"
#include "gameplay/LevelDifficulty.h"

class Scores {
public:
    // Created on first use, never destroyed.
    static Scores& Instance();

    LevelDifficulty CurrentDifficulty;  // the preset chosen last
    int CurrentLevel = 0;               // the level chosen in the level list

    // The game in progress; its board is the controller's live list once captured.
    static inline GameSave SavedGame;

    static constexpr const char* SAVE_KEY = "KavendorPelquinSave";

    // Difficulty index of the current preset: Medium 1, Advance 2, everything else 0.
    static int GetCurrentDifficulty();
    // A plain "Default" preset whose type is the one numbered `index` (1 to 4), else Easy.
    static LevelDifficulty GetDifficultyByIndex(int index);
    // The package list's preset of the difficulty numbered `index`, as the player would have
    // chosen it (name, colours); the plain "Default" record only when no preset is authored.
    static LevelDifficulty GetPresetByIndex(int index);

    // Writes the record of the live game and flushes the store. Writes nothing when no game
    // has been captured since the last DeleteSave: an ended game never becomes continuable.
    static void Save();
    // Replaces the record with the stored one; false (record unchanged, reason in `error`) when
    // the stored text is not a record.
    static bool Load(std::string* error = nullptr);
    static bool HasSave();
    // Removes the stored game and flushes; the record in memory stays as it was.
    static void DeleteSave();

    // Called after a capture of the game in play: from now on Save() writes it.
    static void MarkCaptured() { _captured = true; }
    static bool IsCaptured() { return _captured; }
    // Forgets the record in memory, as a fresh start of the app has it.
    static void ResetRecord() {
        SavedGame = GameSave{};
        _captured = false;
    }

private:
    Scores() = default;
    static inline bool _captured = false;
};

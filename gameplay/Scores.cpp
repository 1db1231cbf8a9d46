#include "gameplay/Scores.h"

#include "gameplay/PlatformSeams.h"

Scores& Scores::Instance() {
    static Scores* instance = new Scores();  // lives for the whole process
    return *instance;
}

int Scores::GetCurrentDifficulty() {
    return DifficultyIndexOf(Instance().CurrentDifficulty.DifficultyType);
}

LevelDifficulty Scores::GetDifficultyByIndex(int index) {
    LevelDifficulty d;
    d.DifficultyName = "Default";
    d.MainColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    d.SecondColor = engine::Color::White();
    d.DifficultyType = (index >= 1 && index <= 4) ? static_cast<DifficultyType>(index)
                                                   : DifficultyType::Easy;
    return d;
}

void Scores::Save() {
    if (!_captured) return;
    seams::PrefsSetString(SAVE_KEY, SavedGame.ToJson());
    seams::PrefsSave();
}

bool Scores::Load(std::string* error) {
    const std::string text = seams::PrefsGetString(SAVE_KEY, "");
    std::string problem;
    GameSave record;
    if (!GameSave::FromJson(text, record, problem)) {
        if (error) *error = problem;
        return false;
    }
    SavedGame = std::move(record);
    return true;
}

bool Scores::HasSave() {
    return seams::PrefsHasKey(SAVE_KEY) && !seams::PrefsGetString(SAVE_KEY, "").empty();
}

void Scores::DeleteSave() {
    _captured = false;
    seams::PrefsSetString(SAVE_KEY, "");
    seams::PrefsSave();
}

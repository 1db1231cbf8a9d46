/*
 * Holds the game record in memory, moves it to and from the preference store as JSON, and finds
 * the preset for a difficulty number. MarkCaptured must come before Save has any effect, and
 * DeleteSave switches it off again.
 */
#include "gameplay/Scores.h"

#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GamePresets.h"

namespace {
engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }
}  // namespace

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
    d.DifficultyType =
        (index >= 1 && index <= 4) ? static_cast<DifficultyType>(index) : DifficultyType::Easy;
    return d;
}

LevelDifficulty Scores::GetPresetByIndex(int index) {
    const LevelDifficulty plain = GetDifficultyByIndex(index);
    if (!GamePresets::Instance) return plain;
    const std::vector<LevelDifficulty>& presets = GamePresets::Instance->Difficulties;
    // Exact types are tried over the whole list first; in a single merged loop an Easy preset
    // listed earlier would win over an authored Hard one.
    for (const LevelDifficulty& d : presets) {
        if (d.DifficultyType == plain.DifficultyType) return d;
    }
    // Hard and Expert play as Easy: the preset that plays the same way.
    for (const LevelDifficulty& d : presets) {
        if (DifficultyIndexOf(d.DifficultyType) == DifficultyIndexOf(plain.DifficultyType))
            return d;
    }
    return plain;
}

void Scores::Save() {
    if (!_captured) return;
    // The captured board is the live list, so this writes its places as they stand now.
    Prefs().SetString(SAVE_KEY, SavedGame.ToJson());
    Prefs().Save();
}

bool Scores::Load(std::string* error) {
    const std::string text = Prefs().GetString(SAVE_KEY, "");
    std::string problem;
    GameSave record;
    if (!GameSave::FromJson(text, record, problem)) {
        if (error) *error = problem;
        return false;
    }
    // `_captured` is not changed here, so loading alone does not enable Save.
    SavedGame = std::move(record);
    return true;
}

bool Scores::HasSave() {
    return Prefs().HasKey(SAVE_KEY) && !Prefs().GetString(SAVE_KEY, "").empty();
}

void Scores::DeleteSave() {
    _captured = false;
    // The key is overwritten, not deleted, so HasSave has to check the text as well.
    Prefs().SetString(SAVE_KEY, "");
    Prefs().Save();
}

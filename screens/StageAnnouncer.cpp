/*
 * Reacts to each new-game event by rewriting the stage and difficulty display through ShowStage,
 * then deciding whether the announcement goes up as well. _announcedGame and _announcedDifficulty
 * hold what was last handled: they tell a newly begun difficulty from a further board of the same
 * one, and let a language change rewrite the right text. A delayed HideAnnouncement takes the
 * announcement down; the name registered in the constructor is the one given to Invoke and
 * CancelInvoke, so they must stay equal. Subscriptions last from OnEnable to OnDisable.
 */
#include "screens/StageAnnouncer.h"

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"

namespace UITemplate {
namespace {

// The pointer refers into the live presets' own list, so use it at once and don't store it. Null
// means no presets or no entry with that index; the first match wins.
const LevelDifficulty* PresetOf(int index) {
    if (!GamePresets::Instance) return nullptr;
    for (const LevelDifficulty& d : GamePresets::Instance->Difficulties) {
        if (DifficultyIndexOf(d.DifficultyType) == index) return &d;
    }
    return nullptr;
}

using MultiLanguage::MultiLanguageManager;

}  // namespace

StageAnnouncer::StageAnnouncer() {
    DefineOperation("HideAnnouncement", &StageAnnouncer::HideAnnouncement);
}

void StageAnnouncer::OnEnable() {
    _subscriptions +=
        GameController::NewGame.Connect(this, &StageAnnouncer::GameControllerOnNewGame);
    _subscriptions += MultiLanguageManager::OnLanguageChange.Connect(
        this, &StageAnnouncer::MultiLanguageManagerOnLanguageChange);
    // The language may have changed while the panel was hidden (the settings are over it).
    if (_announcedGame != ~0ull) MultiLanguageManagerOnLanguageChange();
}

void StageAnnouncer::OnDisable() {
    _subscriptions.Clear();
    // The pending hide is cancelled and done here at once, so a panel shown again doesn't come
    // back with an old announcement.
    CancelInvoke("HideAnnouncement");
    HideAnnouncement();
}

std::string_view StageAnnouncer::AnnouncementKey(int difficultyIndex) {
    switch (difficultyIndex) {
        case 1: return MultiLanguage::Keys::THREE_MAKE_A_MATCH;
        case 2: return MultiLanguage::Keys::FOUR_MAKE_A_MATCH;
        default: return {};
    }
}

std::string StageAnnouncer::StageText(const std::string& format, int stage) {
    std::string text = format;
    // Replaces the first "{0}" only; a translation without it is returned unchanged.
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(stage));
    return text;
}

std::vector<StageAnnouncer::Written> StageAnnouncer::TextsItMayWrite() const {
    std::vector<Written> texts;
    std::string text;
    // 1234567890 contains all ten digits, so one sample line covers the glyphs of whatever stage
    // number comes later.
    if (_stageText && MultiLanguageManager::GetTranslateString(MultiLanguage::Keys::STAGE, text))
        texts.push_back({_stageText, StageText(text, 1234567890)});
    if (_difficultyText && GamePresets::Instance) {
        for (const LevelDifficulty& d : GamePresets::Instance->Difficulties) {
            if (MultiLanguageManager::GetTranslateString(d.DifficultyName, text))
                texts.push_back({_difficultyText, text});
        }
    }
    // Runs over 1 and 2, the indexes for which AnnouncementKey has a key; without a label the loop
    // doesn't start.
    for (int difficulty = 1; _announcementText && difficulty <= 2; ++difficulty) {
        if (MultiLanguageManager::GetTranslateString(AnnouncementKey(difficulty), text))
            texts.push_back({_announcementText, text});
    }
    return texts;
}

void StageAnnouncer::ShowStage() {
    const GameController* controller = GameController::Instance;
    if (!controller) return;
    std::string text;
    if (_stageText && MultiLanguageManager::GetTranslateString(MultiLanguage::Keys::STAGE, text)) {
        // The controller counts stages from 0 and the player from 1, so stage 0 is written as 1.
        _stageText->SetText(StageText(text, controller->CurrentStage() + 1));
    }
    if (const LevelDifficulty* preset = PresetOf(controller->CurrentDifficulty())) {
        if (_difficultyText &&
            MultiLanguageManager::GetTranslateString(preset->DifficultyName, text)) {
            _difficultyText->SetText(text);
        }
        if (_mainImage) _mainImage->SetColor(preset->MainColor);
        if (_secondImage) _secondImage->SetColor(preset->SecondColor);
    }
}

void StageAnnouncer::ShowAnnouncementText() {
    std::string text;
    if (_announcementText &&
        MultiLanguageManager::GetTranslateString(AnnouncementKey(_announcedDifficulty), text)) {
        _announcementText->SetText(text);
    }
}

void StageAnnouncer::MultiLanguageManagerOnLanguageChange() {
    ShowStage();
    ShowAnnouncementText();
}

void StageAnnouncer::GameControllerOnNewGame() {
    const GameController* controller = GameController::Instance;
    if (!controller) return;
    const int index = controller->CurrentDifficulty();
    ShowStage();

    // Once per difficulty and game: when it is reached, or when a game starts on it.
    const uint64_t game = controller->GameNumber();
    // With game 7 at index 1 already announced, another board at index 1 gives false; index 2, or
    // game 8 at index 1, gives true.
    const bool begins = game != _announcedGame || index != _announcedDifficulty;
    // Stored before the early return, so boards of index 0 are remembered too and OnEnable knows
    // that a game has been seen.
    _announcedGame = game;
    _announcedDifficulty = index;
    if (!begins || index == 0 || !_announcement) return;
    ShowAnnouncementText();
    _announcement->SetActive(true);
    // Drops a hide still pending from an earlier announcement, which would otherwise cut this one
    // short.
    CancelInvoke("HideAnnouncement");
    Invoke("HideAnnouncement", AnnouncementSeconds);
}

void StageAnnouncer::HideAnnouncement() {
    if (_announcement) _announcement->SetActive(false);
}

}  // namespace UITemplate

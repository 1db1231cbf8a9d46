#include "screens/StageAnnouncer.h"

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "screens/TextLookup.h"

namespace UITemplate {
namespace {

const LevelDifficulty* PresetOf(int index) {
    if (!GamePresets::Instance) return nullptr;
    for (const LevelDifficulty& d : GamePresets::Instance->Difficulties) {
        if (DifficultyIndexOf(d.DifficultyType) == index) return &d;
    }
    return nullptr;
}

}  // namespace

StageAnnouncer::StageAnnouncer() {
    DefineOperation("HideAnnouncement", &StageAnnouncer::HideAnnouncement);
}

void StageAnnouncer::OnEnable() {
    _subscriptions += GameController::NewGame.Connect(this, &StageAnnouncer::GameControllerOnNewGame);
}

void StageAnnouncer::OnDisable() {
    _subscriptions.Clear();
    CancelInvoke("HideAnnouncement");
    HideAnnouncement();
}

const char* StageAnnouncer::AnnouncementKey(int difficultyIndex) {
    switch (difficultyIndex) {
        case 1: return "Now three equal cards make a match";
        case 2: return "Now four equal cards make a match";
        default: return "";
    }
}

void StageAnnouncer::GameControllerOnNewGame() {
    const GameController* controller = GameController::Instance;
    if (!controller) return;
    const int index = controller->CurrentDifficulty();
    std::string text;
    if (_stageText && TextLookup::GetTranslateString("Stage", text)) {
        _stageText->SetText(text + " " + std::to_string(controller->CurrentStage() + 1));
    }
    if (const LevelDifficulty* preset = PresetOf(index)) {
        if (_difficultyText && TextLookup::GetTranslateString(preset->DifficultyName, text)) {
            _difficultyText->SetText(text);
        }
        if (_mainImage) _mainImage->SetColor(preset->MainColor);
        if (_secondImage) _secondImage->SetColor(preset->SecondColor);
    }

    // Once per difficulty and game: when it is reached, or when a game starts on it.
    const uint64_t game = controller->GameNumber();
    const bool begins = game != _announcedGame || index != _announcedDifficulty;
    _announcedGame = game;
    _announcedDifficulty = index;
    if (!begins || index == 0 || !_announcement) return;
    if (_announcementText && TextLookup::GetTranslateString(AnnouncementKey(index), text)) {
        _announcementText->SetText(text);
    }
    _announcement->SetActive(true);
    CancelInvoke("HideAnnouncement");
    Invoke("HideAnnouncement", AnnouncementSeconds);
}

void StageAnnouncer::HideAnnouncement() {
    if (_announcement) _announcement->SetActive(false);
}

}  // namespace UITemplate

/*
 * Keeps the stage line, difficulty name and colours in step with GameController's events, and
 * shows a timed announcement when a difficulty begins. New boards and reshown cards are written
 * from the controller's current state; a cleared board instead writes the coming stage and starts
 * a pulse, which Update carries on by frame time until EndPulse restores the label. _announcedGame
 * and _announcedDifficulty remember the last new board, so another board of the same game and
 * difficulty is not announced again.
 */
#include "screens/StageAnnouncer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Time.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/TranslationKeys.h"

namespace UITemplate {
namespace {

// Finds a preset by its difficulty index, not by its place in the list. Null means that no presets
// are set or none has that index; ShowStage then leaves the name and colours as they are.
const LevelDifficulty* PresetOf(int index) {
    if (!GamePresets::Instance) return nullptr;
    for (const LevelDifficulty& d : GamePresets::Instance->Difficulties) {
        if (DifficultyIndexOf(d.DifficultyType) == index) return &d;
    }
    return nullptr;
}

using MultiLanguage::MultiLanguageManager;

}  // namespace

void StageAnnouncer::OnEnable() {
    _subscriptions +=
        GameController::NewGame.Connect(this, &StageAnnouncer::GameControllerOnNewGame);
    _subscriptions +=
        GameController::ShowCards.Connect(this, &StageAnnouncer::GameControllerOnShowCards);
    _subscriptions +=
        GameController::NextLevel.Connect(this, &StageAnnouncer::GameControllerOnNextLevel);
    _subscriptions += MultiLanguageManager::OnLanguageChange.Connect(
        this, &StageAnnouncer::MultiLanguageManagerOnLanguageChange);
    // The language may have changed while the panel was hidden (the settings are over it).
    if (_announcedGame != ~0ull) MultiLanguageManagerOnLanguageChange();
    // A board held or continued from the store is shown from the first frame with its stage.
    if (GameController::Instance && GameController::Instance->HaveBoard()) ShowStage();
}

void StageAnnouncer::GameControllerOnShowCards() {
    // A continued game is shown again without a new deal: its stage and difficulty as well.
    ShowStage();
}

void StageAnnouncer::OnDisable() {
    _subscriptions.Clear();
    // A pulse cut off here must give the label its size and colour back, or it would stay swollen
    // and highlighted with nothing left to settle it.
    EndPulse();
    CancelInvoke(&StageAnnouncer::HideAnnouncement);
    HideAnnouncement();
}

std::string_view StageAnnouncer::AnnouncementKey(int difficultyIndex) {
    // An index without a case gives an empty key, not only index 0.
    switch (difficultyIndex) {
        case 1: return MultiLanguage::Keys::THREE_MAKE_A_MATCH;
        case 2: return MultiLanguage::Keys::FOUR_MAKE_A_MATCH;
        default: return {};
    }
}

std::string StageAnnouncer::StageText(const std::string& format, int stage) {
    std::string text = format;
    // With "Stage {0}" and 7, the mark is found at position 6 and its three characters are
    // replaced, giving "Stage 7". Only the first mark is replaced, and a format without one comes
    // back unchanged.
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(stage));
    return text;
}

std::vector<StageAnnouncer::Written> StageAnnouncer::TextsItMayWrite() const {
    std::vector<Written> texts;
    std::string text;
    // 1234567890 holds each digit once, so this one string covers the glyphs of any stage number.
    if (_stageText && MultiLanguageManager::GetTranslateString(MultiLanguage::Keys::STAGE, text))
        texts.push_back({_stageText, StageText(text, 1234567890)});
    if (_difficultyText && GamePresets::Instance) {
        for (const LevelDifficulty& d : GamePresets::Instance->Difficulties) {
            if (MultiLanguageManager::GetTranslateString(d.DifficultyName, text))
                texts.push_back({_difficultyText, text});
        }
    }
    // The bound matches the two indices that AnnouncementKey has keys for; a further announcement
    // needs both changed.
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
        // Stages count from zero in the controller and from one on screen: stage 0 is shown as 1.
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
    // Within one game, a board at index 1 after one at index 0 begins a difficulty, and a second
    // board at index 1 does not. The starting values, ~0 and -1, make the first board count as a
    // beginning.
    const bool begins = game != _announcedGame || index != _announcedDifficulty;
    _announcedGame = game;
    _announcedDifficulty = index;
    // The board is recorded above even when nothing is announced, so the next comparison is made
    // against it.
    if (!begins || index == 0 || !_announcement) return;
    ShowAnnouncementText();
    _announcement->SetActive(true);
    // A timer still running from an earlier announcement would hide this one too soon, so it is
    // dropped and the full time starts again.
    CancelInvoke(&StageAnnouncer::HideAnnouncement);
    Invoke(&StageAnnouncer::HideAnnouncement, AnnouncementSeconds);
}

void StageAnnouncer::GameControllerOnNextLevel() {
    const GameController* controller = GameController::Instance;
    if (!controller || !_stageText) return;
    ProgressionState next;
    // The controller is const here and the coming stage arrives in next, so the label is written
    // from next and not from CurrentStage().
    const RoundOutcome outcome = controller->NextRound(next);
    if (outcome != RoundOutcome::Grew && outcome != RoundOutcome::NextDifficulty) return;
    std::string text;
    if (!MultiLanguageManager::GetTranslateString(MultiLanguage::Keys::STAGE, text)) return;
    _stageText->SetText(StageText(text, next.CurrentStage + 1));
    // The colour is kept only when no pulse is running. During one the label already wears
    // StageHighlight, and saving that would make EndPulse restore the highlight as the normal
    // colour.
    if (!Pulsing()) _stageColour = _stageText->GetColor();
    _stageText->SetColor(StageHighlight);
    _pulseElapsed = 0;
}

void StageAnnouncer::Update() {
    if (!Pulsing() || !_stageText) return;
    _pulseElapsed += engine::Time::DeltaTime();
    // The end goes through EndPulse, so the label settles at exactly 1 whatever the last frame's
    // length was.
    if (_pulseElapsed >= StagePulseSeconds) {
        EndPulse();
        return;
    }
    // Up and back down once: a half sine over the moment.
    const float t = _pulseElapsed / StagePulseSeconds;
    // With a StagePulseScale of 1.3 the scale is 1 at t = 0, about 1.21 at t = 0.25, 1.3 at t =
    // 0.5, and back towards 1 as t nears 1.
    const float s = 1 + (StagePulseScale - 1) * std::sin(t * std::numbers::pi_v<float>);
    _stageText->GetTransform()->SetLocalScale({s, s, 1});
}

void StageAnnouncer::EndPulse() {
    // OnDisable calls this with or without a pulse. Without this check, a label that never pulsed
    // would be painted with a _stageColour that was never taken from it.
    if (!Pulsing()) return;
    _pulseElapsed = -1;
    if (!_stageText) return;
    _stageText->GetTransform()->SetLocalScale({1, 1, 1});
    _stageText->SetColor(_stageColour);
}

void StageAnnouncer::HideAnnouncement() {
    if (_announcement) _announcement->SetActive(false);
}

}  // namespace UITemplate

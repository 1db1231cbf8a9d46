/*
 * Turns game events and polled values into translated lines for `Speak`. Panel changes, turned
 * cards, matches, mismatches and boards arrive through connections made in OnEnable; the countdown
 * and the end result are polled in Update, which compares them with the values last seen. The
 * lines pass through Say, which drops empty ones. `Speak` has to be set before the component is
 * enabled, as OnEnable connects nothing without it.
 */
#include "app/access/Announcer.h"

#include <cmath>

#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/PluralRules.h"
#include "localisation/TranslationKeys.h"
#include "screens/EndGameManager.h"
#include "screens/StageAnnouncer.h"
#include "screens/UiPelquin.h"
#include "shell/GameManager.h"

namespace app {
namespace {

namespace Keys = MultiLanguage::Keys;
using MultiLanguage::MultiLanguageManager;
using MultiLanguage::PluralRules;

std::string Translated(std::string_view key) {
    std::string text;
    MultiLanguageManager::GetTranslateString(key, text);
    return text;
}

}  // namespace

std::string_view Announcer::PanelKey(GameState state) {
    switch (state) {
        case GameState::Home: return Keys::GHOST_PAIRS;
        case GameState::Settings: return Keys::SETTINGS;
        case GameState::Packages: return Keys::CHOOSE_DIFFICULTY;
        case GameState::Levels: return Keys::LEVELS;
        case GameState::Wheel: return Keys::PRIZE_WHEEL;
        case GameState::Statistics: return Keys::STATISTICS;
        case GameState::Rank: return Keys::RANK;
        case GameState::Pause: return Keys::PAUSED;
        case GameState::Rate: return Keys::RATE_THE_GAME;
        case GameState::Languages: return Keys::CHOOSE_LANGUAGE;
        // The game screen says its stage when the board is dealt, the level-clear panel its
        // headline when the board is cleared, the end screen its result once counted.
        default: return {};
    }
}

void Announcer::OnEnable() {
    if (!Speak) return;
    _subscriptions += GameManager::OnGameStateChanged.Connect(
        [this](GameState last, GameState now) { OnStateChanged(last, now); });
    _subscriptions +=
        CardBehavior::CardTurned.Connect([this](CardBehavior* card) { OnCardTurned(card); });
    _subscriptions += GameController::Matched.Connect([this](float bonus) { OnMatched(bonus); });
    _subscriptions +=
        GameController::Mismatched.Connect([this] { SayKey(Keys::ANNOUNCE_NO_MATCH); });
    _subscriptions += GameController::NextLevel.Connect([this] { SayKey(Keys::LEVEL_CLEAR); });
    _subscriptions += GameController::NewGame.Connect([this] { OnNewBoard(); });
}

// The handlers hold a bare `this`, so the connections must not outlive the component; clearing
// them also keeps the next OnEnable from connecting each handler twice.
void Announcer::OnDisable() { _subscriptions.Clear(); }

void Announcer::Say(const std::string& line) {
    if (Speak && !line.empty()) Speak(line);
}

void Announcer::SayKey(std::string_view key) { Say(Translated(key)); }

void Announcer::OnStateChanged(GameState, GameState now) {
    const std::string_view key = PanelKey(now);
    if (!key.empty()) SayKey(key);
}

// A card without a board place or picture has no name to say, and turns before the game has
// started stay silent.
void Announcer::OnCardTurned(CardBehavior* card) {
    const GameController* controller = GameController::Instance;
    if (!card || !card->MyMatrixBoardPlace || !card->MyMatrixBoardPlace->SpriteName ||
        !controller || !controller->GameStarted())
        return;
    SayKey(std::string(Keys::PICTURE_NAME_PREFIX) + *card->MyMatrixBoardPlace->SpriteName);
}

void Announcer::OnMatched(float bonus) {
    // The plural form needs a whole count, so the bonus is rounded, halves away from zero: 2.5
    // becomes 3.
    Say(PluralRules::Text(Keys::ANNOUNCE_MATCH, std::lround(bonus)));
}

void Announcer::OnNewBoard() {
    const GameController* controller = GameController::Instance;
    if (!controller) return;
    // The controller counts stages from 0, the spoken line from 1.
    std::string line = UITemplate::StageAnnouncer::StageText(Translated(Keys::STAGE),
                                                             controller->CurrentStage() + 1);
    // A new difficulty says how many equal cards now make a match.
    const int difficulty = controller->CurrentDifficulty();
    // Further boards of the same difficulty get the stage line alone.
    if (difficulty != _announcedDifficulty) {
        _announcedDifficulty = difficulty;
        const std::string_view rule = UITemplate::StageAnnouncer::AnnouncementKey(difficulty);
        if (!rule.empty()) line += "\n" + Translated(rule);
    }
    Say(line);
}

void Announcer::Update() {
    if (!Speak) return;
    const GameController* controller = GameController::Instance;
    if (controller && controller->GameStarted() && TimeManager::Instance) {
        const int seconds =
            UITemplate::UiPelquin::TimerSeconds(TimeManager::Instance->TimerDuration());
        // Said once, on the frame the count reaches 10 or 5: 11 to 10 speaks, later frames at 10
        // do not. A long frame that goes from 11 to 9 skips the line.
        if (seconds != _shownSeconds && (seconds == 10 || seconds == 5))
            Say(PluralRules::Text(Keys::ANNOUNCE_SECONDS_LEFT, seconds));
        _shownSeconds = seconds;
    }
    // The end screen's result, once its headline is shown.
    const auto* end =
        controller
            ? dynamic_cast<const UITemplate::EndGameManager*>(controller->EndGameManager.Get())
            : nullptr;
    // A changed count marks a new presentation, so each result is said once. Going from -1 to 0 is
    // only stored; going from 0 to 1 speaks.
    if (end && end->HeadlinesShown() != _announcedEnd) {
        _announcedEnd = end->HeadlinesShown();
        const std::string points =
            std::to_string(end->LastScore) + " " + PluralRules::Text(Keys::SCORE, end->LastScore);
        std::string score = Translated(Keys::ANNOUNCE_SCORE);
        // Fills the first `{0}`, three characters long; a translation without it is said as it
        // stands, without the points.
        if (const size_t at = score.find("{0}"); at != std::string::npos)
            score.replace(at, 3, points);
        if (_announcedEnd > 0) Say(Translated(end->HeadlineKey()) + "\n" + score);
    }
}

}  // namespace app

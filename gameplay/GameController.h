#pragma once
// The gameplay controller: deals boards, collects turned cards and matches them, paces a game
// from deal to end with its timed routines, answers the game events, plays the game's sounds
// and keeps the saved game up to date.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/MatrixBoardPlace.h"
#include "gameplay/Progression.h"
#include "gameplay/ResultScreen.h"
#include "gameplay/StageTables.h"
#include "services/AdLocation.h"
#include "services/SoundType.h"

namespace engine {
class Sprite;
class AudioSource;
class AudioClip;
}  // namespace engine
class CardBehavior;
struct GameSave;

class GameController : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    GameController();

    static inline GameController* Instance = nullptr;

    // ---- broadcasts to the cards ----
    using Broadcast = engine::OwnedEvent<GameController>;
    static inline Broadcast NewGame;    // a new board: reveal (or grey an empty place)
    static inline Broadcast NextLevel;  // the board was cleared
    static inline Broadcast ShowCards;  // show the whole board again
    // The turned cards matched: they leave the board and the countdown gains these seconds.
    static inline engine::OwnedEvent<GameController, float> Matched;
    // The turned cards did not match and turn back.
    static inline Broadcast Mismatched;

    // ---- tunables, by difficulty index ----
    std::array<int, 3> CardsForMatch = {2, 3, 4};
    std::array<int, 3> ScoreMultiplier = {1, 2, 3};
    std::array<float, 3> TimeMultiplier = {1.0f, 1.5f, 2.0f};
    std::array<float, 3> TimeForMatch = {10, 20, 40};
    std::array<int, 3> PointsPerMatch = {1, 2, 3};
    StageTable EasyStages = stage_defaults::EasyStages();
    StageTable NormalStages = stage_defaults::NormalStages();
    StageTable HardStages = stage_defaults::HardStages();
    int NeedLevelsForGrow = 1;
    int SpaceBetweenCards = 10;
    engine::Vector2 CardLayout{2, 2};
    float RevealTime = 2.0f;
    float ClearCardsTime = 1.0f;
    // How loud the next-stage sound plays when a bigger board or the next difficulty begins.
    float NextStageVolume = 0.5f;

    // ---- authored content ----
    std::vector<SpriteRef> CardSprites;
    // The names of every card picture the game ships, also those this install cannot load: a
    // saved game naming one of them is kept (and drawn with a placeholder), any other name
    // makes it a broken save.
    std::vector<std::string> CardPictureNames;
    engine::Prefab CardPrefab;  // the card template
    engine::Ref<engine::RectTransform> GameBoard;
    engine::Ref<ResultScreen> EndGameManager;  // the screen the result of a game is shown on
    engine::Ref<engine::AudioSource> SoundSource;
    engine::Ref<engine::AudioSource> MusicSource;
    std::shared_ptr<engine::AudioClip> ButtonSound;
    std::shared_ptr<engine::AudioClip> CardSound;
    std::shared_ptr<engine::AudioClip> CardGoneSound;
    std::shared_ptr<engine::AudioClip> NextStageSound;

    // ---- board counters ----
    int CardsAmount = 0;
    int ClosedCard = 0;
    int AmountCardsForCheck = 0;

    // ---- read-only state ----
    int CurrentDifficulty() const { return _currentDifficulty; }
    bool GameStarted() const { return _gameStarted; }
    bool Win() const { return _win; }
    bool LockTouch() const { return _lockTouch; }
    bool NeedCards() const;
    // No card is flipping or being removed.
    bool CardsReady() const;
    static bool CompletedEasy();
    static bool CompletedNormal();
    static bool CompletedAdvance();
    // For the HUD, the scripted driver and tests.
    int CurrentStage() const { return _currentStage; }
    int LevelsForGrow() const { return _levelsForGrow; }
    bool SeenAds() const { return _seenAds; }
    bool StartedFromEasy() const { return _startedFromEasy; }
    bool HaveBoard() const { return _haveBoard; }
    // Where the game goes once the board in play is cleared (the store is not touched).
    RoundOutcome NextRound(ProgressionState& after) const;
    uint64_t GameNumber() const { return _gameNumber; }
    const BoardList& GameMatrix() const { return *_gameMatrix; }
    float CardWidthHeight() const { return _cardWidthHeight; }

    // ---- board, matching, flow ----
    void PrepareGameboard();
    bool CheckTurnedCards(CardBehavior* card1, CardBehavior* card2) const;
    bool CheckTurnedCards(CardBehavior* card1, CardBehavior* card2, CardBehavior* card3) const;
    bool CheckTurnedCards(CardBehavior* card1, CardBehavior* card2, CardBehavior* card3,
                          CardBehavior* card4) const;
    void ClearCards();
    void CloseCards();
    void Success();
    void TimeIsOver();
    void ContinueSavedGame();

    // ---- a stage set up directly: the scripted driver's "deal", benchmarks and tests ----
    // Removes the board in play and deals `stage` of `difficulty` as a next round.
    void DealStage(int difficulty, int stage);
    // The state after clearing a round of `stage`, `roundsCleared` of its rounds cleared
    // before: with none, the next board is that stage again.
    void SetNextRoundAt(int difficulty, int stage, int roundsCleared = 0);
    // Takes every card off the board at once, as between two rounds.
    void ClearBoard();
    // Writes the game as the player sees it into the saved game, without storing it.
    void CaptureSavedGame();

    // ---- handlers ----
    void TimeManagerOnTimeOver();
    void GameEventsOnRestartAction();
    void GameEventsOnContinueAction();
    void GameEventsOnSkipAction();
    void GameEventsOnPauseAction();
    void AdManagerOnNonSkippableAdCompleted(UITemplate::AdLocation location, bool rewarded);
    void CardBehaviorOnCardGone(BoardPlaceRef mbp);
    void CardBehaviorOnCardTurned(CardBehavior* turnedCard);
    void SoundManagerOnPlaySoundAction(SoundType sound, float volume, bool loop);
    void SoundSwitchesOnToggleEffects(bool on);
    void SoundSwitchesOnToggleMusic(bool on);

    // ---- routines ----
    // Captures the game as the player sees it and hands it to the store at once.
    void SaveGameNow();
    // The same, `delay` seconds of real time later, unless the game has changed meanwhile.
    engine::Routine SaveGame(float delay);
    engine::Routine WaitNewGame();
    engine::Routine WaitForReveal(float delay);
    engine::Routine WaitNextRound();
    engine::Routine WaitEndGame();

    // ---- lifecycle ----
    // Becomes the one controller (or removes this duplicate), shows the banner, applies the
    // stored switches.
    void Awake() override;
    // Listens to the game, card, sound, settings and ad events while active.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Brings a pause that waited for a turning card once the cards are still.
    void Update() override;
    // Going to the background and quitting store the game in progress as it stands.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    const StageTable& StagesOf(int difficultyIndex) const;
    int Index() const;
    // Places the card for `place` on the board with side h at the place's position.
    CardBehavior* MakeCard(const BoardPlaceRef& place, float side);
    // Cards dealt while the board was hidden have not come to life and hear no event; a new
    // deal on the hidden board removes them itself.
    void RemoveCardsOfHiddenBoard();
    // The card pictures the new board does not show let go of their pixels, and those it shows
    // are decoded now, with the deal, rather than all in the frame that first draws a face.
    void UnloadPicturesNotIn(const std::vector<SpriteRef>& shown) const;
    // A matched group whose clear is still scheduled is cleared at once.
    void SettlePendingMatch();
    // Takes the group just matched off the board and saves; the board's last leaves it cleared.
    void SaveMatchAtOnce();
    // The time the scheduled clear of a matched group will add to the countdown.
    float PendingClearBonus() const;
    // Takes `place` off the board; false when it was not on it.
    bool RemovePlace(const BoardPlaceRef& place);
    // The places of the board that still hold a card to match.
    int PlayableLeft() const;
    // The points a board cleared now scores: the seconds left (and `pendingBonus`) times the
    // difficulty's multiplier.
    int BoardPoints(float pendingBonus = 0.0f) const;
    // Whether `name` is one of the game's card pictures (loadable here or not).
    bool KnowsPicture(const std::string& name) const;
    // Why the numbers of `record` cannot be continued on a board of `layout`, or empty.
    std::string OutOfBounds(const GameSave& record, engine::Vector2 layout) const;
    void StartNewGameInstead(const std::string& problem, int difficultyIndex);
    // A card turns or shrinks, or a complete attempt waits to be cleared or turned back.
    bool TurnUnderWay() const;

    std::vector<SpriteRef> _cards;
    std::shared_ptr<BoardList> _gameMatrix = std::make_shared<BoardList>();
    std::vector<engine::Ref<CardBehavior>> _turnedCards;
    float _cardWidthHeight = 0;
    int _successMatch = 0;
    bool _haveBoard = false;
    bool _nextRound = false;
    bool _gameStarted = false;
    bool _lockTouch = false;
    bool _clearPending = false;  // ClearCards is scheduled for a matched group

    int _currentStage = 0;
    int _cardMatches = 2;
    int _levelsForGrow = 0;
    int _currentDifficulty = 0;
    bool _startedFromEasy = false;
    bool _seenAds = false;
    bool _win = false;

    // Each game gets a new number (restart, continue from the store, end of game); a routine
    // that waited across a change of game stops instead of acting on the new one.
    uint64_t _gameNumber = 0;
    // Only the latest reveal starts play.
    uint64_t _revealNumber = 0;
    // A rewarded video asked for by the look at the board is on screen.
    bool _adShowing = false;
    // A pause asked for while a card turned or shrank; it comes when the cards are still.
    bool _pauseWaiting = false;

    bool _duplicate = false;
    engine::Connections _subscriptions;
};

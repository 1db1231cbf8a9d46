#include "gameplay/GameController.h"

#include "engine/core/UniqueInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/image/Sprite.h"
#include "engine/platform/Device.h"
#include "gameplay/BoardDeal.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameAudio.h"
#include "gameplay/GameServices.h"
#include "gameplay/Progression.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "gameplay/SoundSwitches.h"
#include "gameplay/TimeManager.h"
#include "services/GameScores.h"
#include "services/GameStatistics.h"
#include "services/SoundManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using UITemplate::GameScores;
using UITemplate::SoundManager;

GameController::GameController() {
    DefineOperation("PrepareGameboard", &GameController::PrepareGameboard);
}

// ---------------------------------------------------------------- state

int GameController::Index() const { return std::clamp(_currentDifficulty, 0, 2); }

bool GameController::NeedCards() const {
    // For a match of 2 this holds at 0 and 1 turned cards and fails at 2, until ClearCards,
    // CloseCards or a new reveal sets the count back to 0.
    return AmountCardsForCheck < CardsForMatch[static_cast<size_t>(Index())];
}

bool GameController::CardsReady() const {
    const engine::Scene* scene = GetScene();
    if (!scene) return true;
    // The cards live in this scene's tree, as a scene search would find them.
    for (const CardBehavior* card : CardBehavior::Existing()) {
        const engine::GameObject* go = card->GetGameObject();
        // The registry spans all scenes and includes inactive cards; one of those caught in the
        // middle of a flip must not block this board.
        if (!go || go->GetScene() != scene || !go->ActiveInHierarchy()) continue;
        if (card->IsNotReady()) return false;
    }
    return true;
}

bool GameController::CompletedEasy() {
    return Progression::IsCompleted(Progression::COMPLETED_EASY);
}
bool GameController::CompletedNormal() {
    return Progression::IsCompleted(Progression::COMPLETED_NORMAL);
}
bool GameController::CompletedAdvance() {
    return Progression::IsCompleted(Progression::COMPLETED_ADVANCE);
}

RoundOutcome GameController::NextRound(ProgressionState& after) const {
    after = {_currentStage, _cardMatches, _levelsForGrow, _currentDifficulty};
    return Progression::Next(after, NeedLevelsForGrow, EasyStages, NormalStages, HardStages);
}

const StageTable& GameController::StagesOf(int difficultyIndex) const {
    switch (difficultyIndex) {
        case 1: return NormalStages;
        case 2: return HardStages;
        default: return EasyStages;
    }
}

// ---------------------------------------------------------------- lifecycle

void GameController::Awake() {
    _duplicate = !engine::ClaimUniqueInstance(this, Instance);
    if (_duplicate) return;
    engine::Time::SetTargetFrameRate(60);
    game_services::ShowBannerAd();
    SoundSwitchesOnToggleEffects(GameScores::IsSound());
    SoundSwitchesOnToggleMusic(GameScores::IsMusic());
}

void GameController::OnEnable() {
    if (_duplicate || !_subscriptions.Empty()) return;
    using GC = GameController;
    engine::Connections& s = _subscriptions;
    s += TimeManager::TimeOver.Connect(this, &GC::TimeManagerOnTimeOver);
    s += GameEvents::OnRestartAction.Connect(this, &GC::GameEventsOnRestartAction);
    s += GameEvents::OnContinueAction.Connect(this, &GC::GameEventsOnContinueAction);
    s += GameEvents::OnSkipAction.Connect(this, &GC::GameEventsOnSkipAction);
    s += GameEvents::OnPauseAction.Connect(this, &GC::GameEventsOnPauseAction);
    s += game_services::ConnectAdCompleted(this);
    s += CardBehavior::CardGone.Connect(this, &GC::CardBehaviorOnCardGone);
    s += CardBehavior::CardTurned.Connect(this, &GC::CardBehaviorOnCardTurned);
    s += SoundManager::OnPlaySoundAction.Connect(this, &GC::SoundManagerOnPlaySoundAction);
    s += SoundSwitches::OnToggleEffects.Connect(this, &GC::SoundSwitchesOnToggleEffects);
    s += SoundSwitches::OnToggleMusic.Connect(this, &GC::SoundSwitchesOnToggleMusic);
}

void GameController::OnDisable() { _subscriptions.Clear(); }

void GameController::OnDestroy() {
    // A duplicate being destroyed must leave the real controller's pointer in place.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- board

CardBehavior* GameController::MakeCard(const BoardPlaceRef& place, float side) {
    // Each failure is logged and returns null, so callers have to test the card before using it.
    if (!CardPrefab || !GameBoard) {
        engine::Log::Error("GameController: no card template or board area to deal on");
        return nullptr;
    }
    engine::GameObject* go = CardPrefab.Instantiate(GameBoard.Get());
    CardBehavior* card = go ? go->GetComponent<CardBehavior>() : nullptr;
    if (!card) {
        engine::Log::Error("GameController: the card template made no card");
        return nullptr;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->GetTransform())) {
        rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, side);
        rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, side);
    }
    go->GetTransform()->SetLocalPosition({place->MTransform.x, place->MTransform.y, 0});
    go->GetTransform()->SetLocalScale({1, 1, 1});
    // "Card_2_1" for column 2, row 1: every card has its own path for scripts and logs.
    go->SetName(go->GetName() + "_" + std::to_string(static_cast<int>(place->MIndex.x)) + "_" +
                std::to_string(static_cast<int>(place->MIndex.y)));
    // The card and _gameMatrix hold the same place object; CardBehaviorOnCardGone later finds the
    // entry by that pointer.
    card->MyMatrixBoardPlace = place;
    return card;
}

void GameController::RemoveCardsOfHiddenBoard() {
    // A card whose Awake has not run has no subscriptions, so no broadcast can remove it. Such
    // leftovers are taken out here while the board is inactive; cards on a visible board leave
    // through their own handlers.
    if (!GameBoard || GameBoard->GetGameObject()->ActiveInHierarchy()) return;
    engine::GameObject* board = GameBoard->GetGameObject();
    for (size_t i = 0; i < board->ChildCount(); ++i) {
        engine::GameObject* child = board->GetChild(i);
        if (child->GetComponent<CardBehavior>() && !child->IsDestroyRequested())
            engine::Destroy(child);
    }
}

void GameController::PrepareGameboard() {
    RemoveCardsOfHiddenBoard();
    _gameMatrix->clear();
    _cards.clear();
    _successMatch = 0;
    _haveBoard = true;
    if (TimeManager::Instance) TimeManager::Instance->ResetBoardPlayTime();

    if (_nextRound) {
        ProgressionState p{_currentStage, _cardMatches, _levelsForGrow, _currentDifficulty};
        const RoundOutcome outcome = Progression::AfterClearedRound(
            p, NeedLevelsForGrow, EasyStages, NormalStages, HardStages);
        _currentStage = p.CurrentStage;
        _cardMatches = p.CardMatches;
        _levelsForGrow = p.LevelsForGrow;
        _currentDifficulty = p.CurrentDifficulty;
        _nextRound = false;
        if (outcome == RoundOutcome::Won) {
            _win = true;
            TimeIsOver();
            return;
        }
        if (outcome == RoundOutcome::Grew || outcome == RoundOutcome::NextDifficulty)
            SoundManager::Play(SoundType::RankUp, NextStageVolume);
        StartCoroutine(SaveGame(0.5f));
    } else {
        if (ScoreManager::Instance) ScoreManager::Instance->Reset();
        _currentStage = 0;
        _cardMatches = 2;
        _levelsForGrow = 0;
        _currentDifficulty = Scores::GetCurrentDifficulty();
        _seenAds = false;
        _startedFromEasy = _currentDifficulty == 0;
        _win = false;
    }

    if (TimeManager::Instance) TimeManager::Instance->SetTimer();

    const StageTable& stages = StagesOf(_currentDifficulty);
    if (_currentStage >= 0 && _currentStage < static_cast<int>(stages.size()))
        CardLayout = stages[static_cast<size_t>(_currentStage)];

    BoardDeal::Input in;
    in.PictureCount = static_cast<int>(CardSprites.size());
    in.CurrentStage = _currentStage;
    in.CardMatches = _cardMatches;
    in.CardsForMatch = CardsForMatch[static_cast<size_t>(Index())];
    in.CardLayout = CardLayout;
    in.BoardWidth = GameBoard ? GameBoard->GetRect().width : 0;
    in.SpaceBetweenCards = SpaceBetweenCards;
    std::vector<std::string> names;
    names.reserve(CardSprites.size());
    for (const SpriteRef& s : CardSprites) names.push_back(s ? s->Name() : std::string());
    BoardDeal::Result dealt = BoardDeal::Deal(in, names);

    CardsAmount = dealt.CardsAmount;
    for (int p : dealt.Deck) _cards.push_back(CardSprites[static_cast<size_t>(p)]);
    UnloadPicturesNotIn(_cards);
    ClosedCard = 0;
    _cardWidthHeight = dealt.CardWidthHeight;
    for (BoardDeal::Dealt& d : dealt.Places) {
        CardBehavior* card = MakeCard(d.Place, _cardWidthHeight);
        if (card && d.Picture >= 0) card->Picture = CardSprites[static_cast<size_t>(d.Picture)];
        _gameMatrix->push_back(d.Place);
    }

    AmountCardsForCheck = 0;
    _turnedCards.clear();
    StartCoroutine(WaitNewGame());
}

// ---------------------------------------------------------------- turn matching

static const std::string& NameOf(CardBehavior* card) {
    // A static empty string, so that the returned reference stays valid when there is no name.
    static const std::string none;
    if (!card || !card->MyMatrixBoardPlace || !card->MyMatrixBoardPlace->SpriteName) return none;
    return *card->MyMatrixBoardPlace->SpriteName;
}

bool GameController::CheckTurnedCards(CardBehavior* c1, CardBehavior* c2) const {
    // Names are compared, not sprites, so a placeholder still matches its partner. Two cards
    // without a name compare equal.
    return NameOf(c1) == NameOf(c2);
}
bool GameController::CheckTurnedCards(CardBehavior* c1, CardBehavior* c2, CardBehavior* c3) const {
    // Comparing neighbours is enough, since equality carries along the chain.
    return CheckTurnedCards(c1, c2) && NameOf(c2) == NameOf(c3);
}
bool GameController::CheckTurnedCards(CardBehavior* c1, CardBehavior* c2, CardBehavior* c3,
                                      CardBehavior* c4) const {
    return CheckTurnedCards(c1, c2, c3) && NameOf(c3) == NameOf(c4);
}

void GameController::CardBehaviorOnCardTurned(CardBehavior* turnedCard) {
    if (!_gameStarted || !NeedCards()) return;
    for (const auto& c : _turnedCards)
        if (c.Get() == turnedCard) return;
    _turnedCards.emplace_back(turnedCard);
    const int n = AmountCardsForCheck++;
    const int forMatch = CardsForMatch[static_cast<size_t>(Index())];
    auto card = [this](size_t i) { return _turnedCards[i].Get(); };
    bool match = false;
    switch (n) {
        case 1:
            _lockTouch = true;
            if (forMatch == 3 || forMatch == 4) {
                _lockTouch = false;
                return;
            }
            match = CheckTurnedCards(card(0), card(1));
            break;
        case 2:
            _lockTouch = true;
            if (forMatch == 4) {
                _lockTouch = false;
                return;
            }
            match = CheckTurnedCards(card(0), card(1), card(2));
            break;
        case 3:
            _lockTouch = true;
            match = CheckTurnedCards(card(0), card(1), card(2), card(3));
            break;
        default: return;
    }
    if (match) {
        _clearPending = true;
        Invoke(&GameController::ClearCards, ClearCardsTime * 0.25f);
        SaveMatchAtOnce();
    } else {
        Invoke(&GameController::CloseCards, ClearCardsTime);
    }
}

void GameController::SaveMatchAtOnce() {
    // The group is the player's from the tap that completed it: its places leave the board now
    // and the game is written at once, the time its clear will add included. The board's last
    // group too: written as a cleared board with its points (CaptureSavedGame), so a page closed
    // while its cards shrink keeps it; Success writes the points as it counts them a moment later.
    int group = 0;
    for (const auto& c : _turnedCards) {
        const CardBehavior* card = c.Get();
        if (card && card->MyMatrixBoardPlace && !card->MyMatrixBoardPlace->Disabled) ++group;
    }
    if (group == 0 || PlayableLeft() < group) return;
    for (const auto& c : _turnedCards) {
        if (const CardBehavior* card = c.Get()) RemovePlace(card->MyMatrixBoardPlace);
    }
    SaveGameNow();
}

float GameController::PendingClearBonus() const {
    return _clearPending ? TimeMultiplier[static_cast<size_t>(Index())] *
                               static_cast<float>(CardsAmount - _successMatch)
                         : 0.0f;
}

void GameController::ClearCards() {
    _clearPending = false;
    // Cards that left the board meanwhile (restart, time over) are skipped.
    bool cleared = false;
    for (const auto& c : _turnedCards) {
        CardBehavior* card = c.Get();
        if (!card) continue;
        // Its places left the board at the tap that matched it (SaveMatchAtOnce), or leave it
        // now as it starts to shrink, so a save from here on (or a quit) never brings it back.
        if (!card->IsErasing() && RemovePlace(card->MyMatrixBoardPlace)) cleared = true;
        card->TryCardGone();
    }
    const float bonus = TimeMultiplier[static_cast<size_t>(Index())] *
                        static_cast<float>(CardsAmount - _successMatch);
    if (TimeManager::Instance) TimeManager::Instance->AddTimer(bonus);
    SoundManager::Play(SoundType::Wheel, 0.2f);
    Matched.Raise(bonus);
    _turnedCards.clear();
    AmountCardsForCheck = 0;
    _lockTouch = false;
    // Not written at its tap: written now. The board's last group is written by Success, with
    // the board's points.
    if (cleared && PlayableLeft() > 0) SaveGameNow();
}

void GameController::CloseCards() {
    // A card that is gone, or already shrinking away, does not turn back.
    for (const auto& c : _turnedCards) {
        CardBehavior* card = c.Get();
        if (card && !card->IsErasing()) card->ClickCardClose();
    }
    if (!_turnedCards.empty()) Mismatched.Raise();
    _turnedCards.clear();
    AmountCardsForCheck = 0;
    _lockTouch = false;
}

void GameController::CardBehaviorOnCardGone(BoardPlaceRef mbp) {
    if (!_gameStarted) return;
    // A matched card's place left the board at the tap that matched it or when it began to
    // shrink; any other card that goes is taken off here.
    const bool removedNow = RemovePlace(mbp);
    _successMatch += 1;
    if (_successMatch == CardsAmount) {
        Success();
    } else if (removedNow) {
        SaveGameNow();
    }
}

bool GameController::RemovePlace(const BoardPlaceRef& place) {
    auto it = std::find(_gameMatrix->begin(), _gameMatrix->end(), place);
    if (it == _gameMatrix->end()) return false;
    _gameMatrix->erase(it);
    return true;
}

int GameController::PlayableLeft() const {
    int playable = 0;
    for (const BoardPlaceRef& place : *_gameMatrix) playable += place && !place->Disabled;
    return playable;
}

int GameController::BoardPoints(float pendingBonus) const {
    if (!TimeManager::Instance) return 0;
    const double seconds = RoundHalfEven(TimeManager::Instance->TimerDuration() + pendingBonus);
    return engine::SaturatingInt(seconds * ScoreMultiplier[static_cast<size_t>(Index())]);
}

void GameController::Success() {
    _gameStarted = false;
    _nextRound = true;
    NextLevel.Raise();
    if (TimeManager::Instance) {
        UITemplate::GameStatistics::RecordClearedBoard(Index(), _currentStage,
                                                       TimeManager::Instance->BoardPlayTime());
    }
    if (ScoreManager::Instance && TimeManager::Instance) {
        ScoreManager::Instance->AddScore(BoardPoints());
    }
    // The cleared board with its points: continued, it goes on with the next board.
    SaveGameNow();
    StartCoroutine(WaitNextRound());
}

// ---------------------------------------------------------------- saved game

void GameController::CaptureSavedGame() {
    GameSave& s = Scores::SavedGame;
    s.CurrentPoints = ScoreManager::Instance ? ScoreManager::Instance->Score : 0;
    // The board's last group is shrinking away and Success has not run yet: the board is
    // cleared as the player sees it, and a game continued from here starts the next board, so
    // it carries the board's points too, the bonus of a clear still to come included (as a quit
    // counts them, which settles that clear first).
    if (_gameStarted && !_nextRound && CardsAmount > 0 && PlayableLeft() == 0)
        s.CurrentPoints = engine::SaturatingAdd(s.CurrentPoints, BoardPoints(PendingClearBonus()));
    s.CurrentGameBoard = _gameMatrix;
    s.CurrentTime =
        TimeManager::Instance ? TimeManager::Instance->TimerDuration() + PendingClearBonus() : 0;
    s.CurrentDifficultyIndex = _currentDifficulty;
    s.CurrentStage = _currentStage;
    s.SeenAds = _seenAds;
    s.StartedFromEasy = _startedFromEasy;
    s.CurrentLevelsForGrow = _levelsForGrow;
    Scores::MarkCaptured();
}

void GameController::DealStage(int difficulty, int stage) {
    ClearBoard();
    SetNextRoundAt(difficulty, stage);
    PrepareGameboard();
}

void GameController::SetNextRoundAt(int difficulty, int stage, int roundsCleared) {
    _currentDifficulty = difficulty;
    _currentStage = stage;
    _cardMatches = stage + 2;
    _levelsForGrow = roundsCleared;
    _nextRound = true;
}

void GameController::ClearBoard() {
    _gameStarted = false;
    StopAllCoroutines();
    if (!GameBoard) return;
    for (CardBehavior* c : GameBoard->GetGameObject()->GetComponentsInChildren<CardBehavior>(
             engine::Include::Inactive))
        engine::DestroyImmediate(c->GetGameObject());
}

void GameController::SaveGameNow() {
    // An ended game stays ended: nothing is written back.
    if (_duplicate || !_haveBoard) return;
    CaptureSavedGame();
    Scores::Save();
}

engine::Routine GameController::SaveGame(float delay) {
    const uint64_t game = _gameNumber;
    co_await WaitForSecondsRealtime{delay};
    // A game that ended or was replaced while this save waited is left as it is.
    if (game != _gameNumber) co_return;
    SaveGameNow();
}

void GameController::StartNewGameInstead(const std::string& problem, int difficultyIndex) {
    engine::Log::Warning("Saved game under \"", Scores::SAVE_KEY, "\" cannot be continued (",
                         problem, "); it is deleted and a new game starts");
    Scores::DeleteSave();
    Scores::Instance().CurrentDifficulty = Scores::GetPresetByIndex(difficultyIndex);
    _gameStarted = false;
    _nextRound = false;
    PrepareGameboard();
}

// Sprites are matched by pointer. The list may hold repeats, as a deck does, and nulls, as the
// empty places of a continued board do.
void GameController::UnloadPicturesNotIn(const std::vector<SpriteRef>& shown) const {
    for (const SpriteRef& sprite : CardSprites) {
        if (!sprite || !sprite->GetTexture()) continue;
        if (std::find(shown.begin(), shown.end(), sprite) == shown.end()) {
            sprite->GetTexture()->Unload();
        } else {
            sprite->GetTexture()->DecodeAhead();
        }
    }
}

bool GameController::KnowsPicture(const std::string& name) const {
    for (const SpriteRef& sprite : CardSprites) {
        if (sprite && sprite->Name() == name) return true;
    }
    // When there is a list its answer is final; the spelling test below applies only without one.
    // There "cat_2" passes, while "../cat" fails on its dots and slash.
    if (!CardPictureNames.empty()) {
        return std::find(CardPictureNames.begin(), CardPictureNames.end(), name) !=
               CardPictureNames.end();
    }
    // Without the list of the game's pictures (an install that lacks it) any plain picture name
    // may be one of them; a path never is.
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
}

std::string GameController::OutOfBounds(const GameSave& record, engine::Vector2 layout) const {
    // The HUD shows the time in whole seconds as an int; 2^31 s is some 68 years.
    constexpr float MAX_TIME = 2147483648.0f;
    if (record.CurrentPoints < 0) {
        return "its points " + std::to_string(record.CurrentPoints) + " are negative";
    }
    if (!std::isfinite(record.CurrentTime) || record.CurrentTime < 0 ||
        record.CurrentTime >= MAX_TIME) {
        return "its time " + std::to_string(record.CurrentTime) + " s is not a countdown";
    }
    // A board starts with its difficulty's time, and each of its matches adds at most the bonus
    // of a full board: more than that is no countdown this board could have reached (and a
    // cleared board would score it).
    const auto index = static_cast<size_t>(std::clamp(record.CurrentDifficultyIndex, 0, 2));
    const double places = static_cast<double>(layout.x) * layout.y;
    const double matches = std::ceil(places / std::max(1, CardsForMatch[index]));
    const double start = TimeManager::Instance ? TimeManager::Instance->TimerValues[index] : 0;
    const double longest = start + TimeMultiplier[index] * places * matches;
    if (record.CurrentTime > longest) {
        return "its time " + std::to_string(record.CurrentTime) + " s is more than the " +
               std::to_string(longest) + " s its board could reach";
    }
    if (record.CurrentLevelsForGrow < 0 || record.CurrentLevelsForGrow > NeedLevelsForGrow) {
        return "its rounds since the last growth, " + std::to_string(record.CurrentLevelsForGrow) +
               ", are outside 0 to " + std::to_string(NeedLevelsForGrow);
    }
    for (const BoardPlaceRef& place : *record.CurrentGameBoard) {
        const engine::Vector2 index = place->MIndex;
        const bool inside = std::isfinite(index.x) && std::isfinite(index.y) && index.x >= 0 &&
                            index.y >= 0 && index.x < layout.x && index.y < layout.y;
        if (!inside) {
            return "a place at (" + std::to_string(index.x) + ", " + std::to_string(index.y) +
                   ") lies outside its " + std::to_string(static_cast<int>(layout.x)) + " x " +
                   std::to_string(static_cast<int>(layout.y)) + " board";
        }
        if (!std::isfinite(place->MTransform.x) || !std::isfinite(place->MTransform.y)) {
            return "a card position is not a number";
        }
    }
    return {};
}

void GameController::ContinueSavedGame() {
    ++_gameNumber;
    std::string problem;
    if (!Scores::Load(&problem)) {
        StartNewGameInstead("the stored text is not a saved game: " + problem, 0);
        return;
    }
    const GameSave& record = Scores::SavedGame;
    const int storedIndex = record.CurrentDifficultyIndex;
    // The controller writes 0 (Easy), 1 (Normal) or 2 (Advance); anything else would play as Easy.
    if (storedIndex < 0 || storedIndex > 2) {
        StartNewGameInstead(
            "difficulty " + std::to_string(storedIndex) + " is not one of the game's", 0);
        return;
    }
    const int index = DifficultyIndexOf(Scores::GetDifficultyByIndex(storedIndex).DifficultyType);
    if (!record.CurrentGameBoard) {
        StartNewGameInstead("it has no board", storedIndex);
        return;
    }
    const StageTable& stages = StagesOf(index);
    if (record.CurrentStage < 0 || record.CurrentStage >= static_cast<int>(stages.size())) {
        StartNewGameInstead(
            "stage " + std::to_string(record.CurrentStage) + " is outside the stage table",
            storedIndex);
        return;
    }
    const engine::Vector2 layout = stages[static_cast<size_t>(record.CurrentStage)];
    const size_t places = static_cast<size_t>(layout.x * layout.y);
    if (record.CurrentGameBoard->size() > places) {
        StartNewGameInstead("its board has " + std::to_string(record.CurrentGameBoard->size()) +
                                " places, more than the " + std::to_string(places) +
                                " of its stage",
                            storedIndex);
        return;
    }
    if (const std::string problem = OutOfBounds(record, layout); !problem.empty()) {
        StartNewGameInstead(problem, storedIndex);
        return;
    }
    std::vector<SpriteRef> pictures(record.CurrentGameBoard->size());
    std::vector<std::string> placeholders;
    int playable = 0;
    for (size_t i = 0; i < record.CurrentGameBoard->size(); ++i) {
        const BoardPlaceRef& place = (*record.CurrentGameBoard)[i];
        if (place->Disabled) continue;
        ++playable;
        const std::string name = place->SpriteName.value_or("");
        pictures[i] = game_services::LoadCardPicture(name);
        if (pictures[i]) continue;
        if (!KnowsPicture(name)) {
            StartNewGameInstead("picture \"icons/" + name + "\" is not one of the game's",
                                storedIndex);
            return;
        }
        // The game's own picture, damaged or missing in this install: the saved game is fine
        // and is kept, its card drawn as a placeholder of the same name.
        pictures[i] = game_services::PlaceholderPicture(name);
        const std::string path = "icons/" + name;
        if (std::find(placeholders.begin(), placeholders.end(), path) == placeholders.end()) {
            placeholders.push_back(path);
        }
    }
    // Cards leave the board a whole group at a time, so a board of any other count of cards
    // could never be cleared.
    const int group = CardsForMatch[static_cast<size_t>(index)];
    if (group > 0 && playable % group != 0) {
        StartNewGameInstead("its board has " + std::to_string(playable) +
                                " cards, not a whole number of groups of " + std::to_string(group),
                            storedIndex);
        return;
    }
    if (!placeholders.empty()) {
        std::string names;
        for (const std::string& path : placeholders) names += (names.empty() ? "" : ", ") + path;
        engine::Log::Error(
            "Saved game continues with placeholders for pictures that cannot be "
            "loaded: ",
            names);
    }

    if (ScoreManager::Instance) ScoreManager::Instance->AddScore(record.CurrentPoints);
    if (TimeManager::Instance) TimeManager::Instance->LoadTimer(record.CurrentTime);
    Scores::Instance().CurrentDifficulty = Scores::GetPresetByIndex(storedIndex);
    _seenAds = record.SeenAds;
    _startedFromEasy = record.StartedFromEasy;
    _currentStage = record.CurrentStage;
    _cardMatches = _currentStage + 2;
    _levelsForGrow = record.CurrentLevelsForGrow;
    _gameMatrix = record.CurrentGameBoard;
    _haveBoard = true;
    _successMatch = 0;
    if (playable == 0) {
        // Saved after the round's last match, before the next board: that round was won, so
        // the game goes on with the next board, its points and progress kept.
        _currentDifficulty = Scores::GetCurrentDifficulty();
        _nextRound = true;
        PrepareGameboard();
        return;
    }
    _nextRound = false;
    CardsAmount = playable;
    _currentDifficulty = Scores::GetCurrentDifficulty();
    CardLayout = StagesOf(_currentDifficulty)[static_cast<size_t>(_currentStage)];
    const int columns = static_cast<int>(CardLayout.x);
    _cardWidthHeight =
        BoardDeal::CardSide(GameBoard ? GameBoard->GetRect().width : 0, SpaceBetweenCards, columns);
    ClosedCard = 0;
    RemoveCardsOfHiddenBoard();
    for (size_t i = 0; i < _gameMatrix->size(); ++i) {
        const BoardPlaceRef& place = (*_gameMatrix)[i];
        CardBehavior* card = MakeCard(place, _cardWidthHeight);
        if (!card) continue;
        if (place->Disabled) {
            card->DisableCard();
        } else {
            card->Picture = pictures[i];
        }
    }
    UnloadPicturesNotIn(pictures);
    Scores::MarkCaptured();
    AmountCardsForCheck = 0;
    _turnedCards.clear();
    _gameStarted = false;
    StartCoroutine(WaitForReveal(0.5f));
}

// ---------------------------------------------------------------- handlers

void GameController::OnApplicationPause(bool paused) {
    if (!paused) return;
    SettlePendingMatch();
    SaveGameNow();
}

void GameController::OnApplicationQuit() {
    SettlePendingMatch();
    SaveGameNow();
}

void GameController::SettlePendingMatch() {
    // The player has turned a whole group: it is cleared now rather than a moment later, so
    // that what is written is the board the player saw.
    if (!_clearPending || _duplicate) return;
    CancelInvoke(&GameController::ClearCards);
    ClearCards();
}

void GameController::TimeManagerOnTimeOver() {
    if (_gameStarted) TimeIsOver();
}

void GameController::GameEventsOnRestartAction() {
    ++_gameNumber;
    _adShowing = false;
    _pauseWaiting = false;
    _gameStarted = false;
    _nextRound = false;
    GameManager::SetGameState(GameState::GamePlay);
    Scores::DeleteSave();
    PrepareGameboard();
}

void GameController::GameEventsOnContinueAction() {
    // Coming back through the pause panel: no video covers the board any more.
    _adShowing = false;
    _pauseWaiting = false;
    GameManager::SetGameState(GameState::GamePlay);
    if (_haveBoard) {
        StartCoroutine(WaitForReveal(0.5f));
    } else {
        ContinueSavedGame();
    }
}

void GameController::GameEventsOnSkipAction() {
    // Refused during a flip or removal, and while play is already stopped, so a repeated press
    // cannot start a second video.
    if (!CardsReady() || !_gameStarted) return;
    const bool reachable = engine::Device::Current().GetInternetReachability() !=
                           engine::NetworkReachability::NotReachable;
    if (game_services::IsRewardedAdReady() && reachable) {
        _gameStarted = false;
        _adShowing = true;
        game_services::ShowRewardedAd();
        return;
    }
    // With no video to show, the reveal is given straight away and still counts as used.
    _gameStarted = false;
    _seenAds = true;
    StartCoroutine(WaitForReveal(0.5f));
}

bool GameController::TurnUnderWay() const {
    // A complete attempt waits for its clear or turn-back while touch is locked: cleared cards
    // count only in play, so the pause waits for them too.
    return !CardsReady() || _lockTouch;
}

void GameController::GameEventsOnPauseAction() {
    if (TurnUnderWay()) {
        // A card is turning or shrinking: the pause comes as soon as the turn is over.
        _pauseWaiting = true;
        return;
    }
    _pauseWaiting = false;
    GameManager::SetGameState(GameState::Pause);
    _gameStarted = false;
}

void GameController::Update() {
    if (!_pauseWaiting || TurnUnderWay()) return;
    _pauseWaiting = false;
    // Only the game in play is paused; it may have ended or been left meanwhile.
    if (_haveBoard && GameManager::GetGameState() == GameState::GamePlay) GameEventsOnPauseAction();
}

void GameController::AdManagerOnNonSkippableAdCompleted(UITemplate::AdLocation, bool rewarded) {
    // Set on both reports, so it holds even if the video closes without a reward.
    _seenAds = true;
    // A video reports its reward while it still covers the board and reports again when it
    // closes: the board is shown again once, after the close, so no time runs behind the video.
    if (rewarded) return;
    _adShowing = false;
    StartCoroutine(WaitForReveal(0.5f));
}

void GameController::SoundManagerOnPlaySoundAction(SoundType sound, float volume, bool) {
    std::shared_ptr<engine::AudioClip> clip;
    switch (sound) {
        case SoundType::Button: clip = ButtonSound; break;
        case SoundType::Wheel: clip = CardGoneSound; break;
        case SoundType::Money: clip = CardSound; break;
        case SoundType::RankUp: clip = NextStageSound; break;
        default: return;  // BackButton, and anything unknown, has no clip
    }
    // A sound whose clip was never assigned passes through as null and plays nothing.
    game_audio::PlayOnce(SoundSource.Get(), clip, volume);
}

void GameController::SoundSwitchesOnToggleEffects(bool on) {
    game_audio::SetMuted(SoundSource.Get(), !on);
    GameScores::SetIsSound(on);
}

void GameController::SoundSwitchesOnToggleMusic(bool on) {
    game_audio::SetMuted(MusicSource.Get(), !on);
    GameScores::SetIsMusic(on);
}

void GameController::TimeIsOver() {
    ++_gameNumber;
    _pauseWaiting = false;
    _gameStarted = false;
    Scores::DeleteSave();
    _haveBoard = false;
    StartCoroutine(WaitEndGame());
}

// ---------------------------------------------------------------- routines

engine::Routine GameController::WaitNewGame() {
    // The number is copied before the first wait and compared after each one; a difference means
    // another game has begun. With RevealTime at 2 s, play starts 2.5 s after the deal.
    const uint64_t game = _gameNumber;
    co_await WaitForSeconds{0.5f};
    if (game != _gameNumber) co_return;
    NewGame.Raise();
    co_await WaitForSeconds{RevealTime};
    if (game != _gameNumber) co_return;
    // A pause during the reveal leaves play stopped; continuing then runs a reveal of its own.
    _gameStarted = GameManager::GetGameState() == GameState::GamePlay;
}

engine::Routine GameController::WaitForReveal(float delay) {
    const uint64_t game = _gameNumber;
    // Several reveals can be asked for within one game, and _gameNumber does not tell them apart.
    // Only the latest goes on.
    const uint64_t reveal = ++_revealNumber;
    co_await WaitForSeconds{delay};
    if (game != _gameNumber || reveal != _revealNumber) co_return;
    // The reveal turns every card up and back down, so a half-finished attempt is forgotten.
    AmountCardsForCheck = 0;
    _turnedCards.clear();
    ShowCards.Raise();
    co_await WaitForSeconds{RevealTime};
    if (game != _gameNumber || reveal != _revealNumber) co_return;
    // A pause (or a video) that came during the reveal keeps the countdown standing.
    _gameStarted = GameManager::GetGameState() == GameState::GamePlay && !_adShowing;
}

engine::Routine GameController::WaitNextRound() {
    const uint64_t game = _gameNumber;
    co_await WaitForSeconds{1.0f};
    // A restart during this second has already dealt its own board.
    if (game != _gameNumber) co_return;
    PrepareGameboard();
}

engine::Routine GameController::WaitEndGame() {
    const uint64_t game = _gameNumber;
    co_await WaitForSeconds{1.0f};
    if (game != _gameNumber) co_return;
    GameManager::SetGameState(GameState::EndGame);
    // The state change may not bring the screen up at once, so this waits frame by frame until it
    // is active. The reference is tested again on each pass before it is used.
    while (!(EndGameManager && EndGameManager->GetGameObject()->ActiveInHierarchy())) {
        if (!EndGameManager) {
            engine::Log::Error("GameController: no end-game screen to show the result on");
            co_return;
        }
        co_await engine::NextFrame{};
        if (game != _gameNumber) co_return;
    }
    // PrepareGameboard resets the score only when a new game starts, so the final result is still
    // available here.
    if (ScoreManager::Instance)
        EndGameManager->ShowCircles(ScoreManager::Instance->Score,
                                    ScoreManager::Instance->HighScore);
}

/*
 * Plays whole games through the scene's own buttons and cards. Run repeats PlayGame, which leaves
 * the home screen, calls PlayTurn until the end screen shows and presses Home again. Time passes
 * only by running engine frames, mostly inside Until, so each step is a condition to wait for with
 * a limit. The faces in _seen last from turn to turn and are dropped when a new board starts. A
 * step that returns false was either stuck or cut short by a quit request, and Run tells the two
 * apart by asking the engine.
 */
#include "app/AutoPlay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UiDriver.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "shell/GameManager.h"

namespace app {
namespace {

// Paths of object names in the scene. They must follow the scene's own names: a button that is not
// found there is never clicked, and Press gives up when its time runs out.
constexpr const char* HOME_NEW_GAME = "Canvas/Panels/Home/StartButtons/NewGame";
constexpr const char* HOME_CONTINUE = "Canvas/Panels/Home/StartButtons/Continue";
constexpr const char* EASY_PACKAGE = "Canvas/Panels/Packages/List/Package";
constexpr const char* END_HOME = "Canvas/Panels/EndGame/Card/Buttons/Home";
constexpr const char* BOARD = "Canvas/Panels/Game/Board";

const char* DIFFICULTY_NAMES[] = {"Easy", "Normal", "Advance"};

GameState State() { return GameManager::GetGameState(); }
GameController* Controller() { return GameController::Instance; }

// True only while a card could be clicked now: a board is dealt, its cards are ready, touch is
// free and no other screen has taken over.
bool Playing() {
    GameController* c = Controller();
    return c && c->GameStarted() && c->CardsReady() && !c->LockTouch() &&
           State() == GameState::GamePlay;
}

// Cards that can still be played, by path.
std::map<std::string, CardBehavior*> PlayableCards(engine::Scene& scene) {
    std::map<std::string, CardBehavior*> cards;
    engine::GameObject* board = scene.FindByPath(BOARD);
    if (!board) return cards;
    for (CardBehavior* c : board->GetComponentsInChildren<CardBehavior>()) {
        // Cards being erased or about to be destroyed can still hang under the board, so they are
        // left out. So are cards without a place, which Picture relies on.
        if (c->MyMatrixBoardPlace && !c->MyMatrixBoardPlace->Disabled && !c->IsErasing() &&
            !c->GetGameObject()->IsDestroyRequested())
            cards[c->GetGameObject()->GetPath()] = c;
    }
    return cards;
}

// The card must have a board place. PlayableCards hands out only such cards.
std::string Picture(const CardBehavior* card) {
    return card->MyMatrixBoardPlace->SpriteName.value_or("");
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // The first two numbers of statm are the total and resident sizes in pages. With 4096-byte
    // pages, 2500 resident pages give 2500 * 4 = 10000 kB. Where the file cannot be read the
    // result is 0.
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

std::optional<AutoPlayMode> ParseAutoPlayMode(const std::string& name) {
    if (name == "memory") return AutoPlayMode::Memory;
    if (name == "perfect") return AutoPlayMode::Perfect;
    return std::nullopt;
}

AutoPlayer::AutoPlayer(engine::Engine& engine, AutoPlayMode mode, uint64_t seed, std::ostream& out)
    : _engine(engine), _mode(mode), _random(seed), _out(out) {}

std::string AutoPlayer::Summary(uint64_t number, const AutoPlayGame& game) {
    char line[256];
    // The difficulty is clamped so that the name lookup stays inside its table of three. A line
    // longer than the buffer is cut, not overrun.
    std::snprintf(line, sizeof line,
                  "game %llu: %s%s, difficulty %s stage %d, rounds %d, score %d, %.1f simulated s, "
                  "rss %ld kB",
                  static_cast<unsigned long long>(number), game.Won ? "won" : "time over",
                  game.Continued ? " (continued)" : "",
                  DIFFICULTY_NAMES[std::clamp(game.Difficulty, 0, 2)], game.Stage, game.Rounds,
                  game.Score, game.SimulatedSeconds, game.ResidentKb);
    return line;
}

int AutoPlayer::Run(uint64_t games) {
    for (uint64_t i = 1; i <= games && !_engine.QuitRequested(); ++i) {
        AutoPlayGame game;
        // A game that fails gets no summary line, even if it failed only on the way back home.
        if (!PlayGame(game)) {
            _out.flush();
            return _engine.QuitRequested() ? 0 : 1;  // a closed window or Ctrl+C ends the run
        }
        _out << Summary(i, game) << "\n";
        _out.flush();
    }
    return 0;
}

bool AutoPlayer::Frames(int n) {
    for (int i = 0; i < n && !_engine.QuitRequested(); ++i) _engine.RunFrame();
    return !_engine.QuitRequested();
}

// The condition is tested before the first frame, so one that already holds costs no frame, and
// before the clock, so one met by the last frame still counts as met.
template <class Done>
bool AutoPlayer::Until(Done done, double seconds) {
    engine::Backend& clock = _engine.GetBackend();
    const double until = clock.RealTime() + seconds;
    while (!done()) {
        if (_engine.QuitRequested() || clock.RealTime() >= until) return false;
        _engine.RunFrame();
    }
    return true;
}

template <class Done>
bool AutoPlayer::Press(const std::string& path, Done done, double seconds) {
    engine::Scene& scene = _engine.GetScene();
    engine::Backend& clock = _engine.GetBackend();
    const double until = clock.RealTime() + seconds;
    while (!done()) {
        if (_engine.QuitRequested()) return false;
        if (clock.RealTime() >= until) {
            engine::Log::Error("Autoplay: pressing ", path, " in ", ToString(State()),
                               " had no effect");
            return false;
        }
        // A button still flying in, or under a dialog's shade, is pressed again when it can be.
        if (engine::UiDriver::IsReachable(scene, path)) engine::UiDriver::Click(scene, path);
        // The result is not needed, since the loop tests the condition itself. The half second
        // gives a click time to work before the next one: with the default 10 seconds, a button
        // without effect is clicked about twenty times.
        Until(done, 0.5);
    }
    return true;
}

bool AutoPlayer::ClickCard(const std::string& path) {
    engine::Scene& scene = _engine.GetScene();
    // Looked up by its path once: each frame of the waits below reads the handle, which goes
    // empty when the card leaves the board.
    engine::GameObject* found = scene.FindByPath(path);
    const engine::Ref<CardBehavior> held(found ? found->GetComponent<CardBehavior>() : nullptr);
    auto card = [&held]() -> CardBehavior* { return held.Get(); };
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The wait also ends when the card is gone or the board is over. Those are normal ends,
        // told apart from a timeout just below.
        if (!Until(
                [&] {
                    return !card() || !Controller()->GameStarted() ||
                           (!card()->IsNotReady() && !Controller()->LockTouch());
                },
                5))
            return false;
        // Returns true because nothing is stuck; PlayTurn checks for itself whether the board goes
        // on.
        if (!card() || !Controller()->GameStarted()) return true;  // the board ended meanwhile
        if (!engine::UiDriver::Click(scene, path)) return false;
        // The press lands on the next frame, the turn starts on the one after.
        Frames(3);
        // A card still lying untouched here did not take the click, and the loop tries again, five
        // times at most. A card that vanished counts as turned.
        if (!card() || card()->IsTurned()) {
            Until([&] { return !card() || card()->IsFaceUp() || !Controller()->GameStarted(); }, 2);
            return true;
        }
    }
    engine::Log::Error("Autoplay: the card ", path, " did not turn");
    return false;
}

// Turns as many cards as one match needs. Each pick comes from the first group that has a card: a
// known match, then cards not yet known, then whatever is left. With two cards per match and face
// A known at p1 and p4, the first pick is p1 and the second p4.
bool AutoPlayer::PlayTurn() {
    GameController& controller = *Controller();
    const int needed =
        controller
            .CardsForMatch[static_cast<size_t>(std::clamp(controller.CurrentDifficulty(), 0, 2))];
    std::map<std::string, CardBehavior*> cards = PlayableCards(_engine.GetScene());
    // With nothing to turn, one frame is run so that PlayGame's loop moves on instead of spinning.
    if (cards.empty()) return Frames(1);

    // What the player knows of each face-down card: every face for the perfect player, the
    // faces seen so far on this board for the other.
    std::map<std::string, std::string> known;
    if (_mode == AutoPlayMode::Perfect) {
        for (const auto& [path, card] : cards) known[path] = Picture(card);
    } else {
        // Matched cards stay in _seen after they leave the board, so only those still in play are
        // taken over.
        for (const auto& [path, face] : _seen)
            if (cards.count(path)) known[path] = face;
    }
    std::map<std::string, int> facesKnown;
    for (const auto& [path, face] : known) ++facesKnown[face];

    std::vector<std::string> turned;
    std::string face;
    bool stillMatching = true;
    for (int i = 0; i < needed; ++i) {
        std::vector<std::string> candidates;
        auto untouched = [&](const std::string& path) {
            return std::find(turned.begin(), turned.end(), path) == turned.end();
        };
        // The first card comes from a known face only if the whole match is known. With three
        // cards per match, two known ones are not enough, and an unknown card is turned to learn
        // more.
        if (i == 0) {
            for (const auto& [path, f] : known)
                if (facesKnown[f] >= needed) candidates.push_back(path);
            // Keeps the first path in map order, so the random pick below has no choice to make.
            if (!candidates.empty()) candidates.resize(1);
        } else if (stillMatching) {
            for (const auto& [path, f] : known)
                if (f == face && untouched(path)) candidates.push_back(path);
        }
        // Reached when no match is known, or after a mismatch, when the remaining turns are best
        // spent on new faces.
        if (candidates.empty()) {
            for (const auto& [path, card] : cards)
                if (!known.count(path) && untouched(path)) candidates.push_back(path);
        }
        if (candidates.empty()) {
            for (const auto& [path, card] : cards)
                if (untouched(path)) candidates.push_back(path);
        }
        // Fewer cards are left than a match needs.
        if (candidates.empty()) break;
        const std::string pick =
            candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(_random)];
        if (!ClickCard(pick)) return false;
        turned.push_back(pick);
        // The click's frames may have ended the board. The turn is then over, and the card is not
        // read again.
        if (!Controller() || !Controller()->GameStarted()) return true;
        // Now face up: this face is seen.
        const std::string shown = Picture(cards[pick]);
        _seen[pick] = shown;
        // Lets the next pick look for partners of a face that has only just been uncovered: if
        // this card shows A and another A was seen earlier, that one is chosen next.
        known[pick] = shown;
        if (i == 0) face = shown;
        stillMatching = stillMatching && shown == face;
    }
    // The cards leave the board or turn back before the next try.
    Until(
        [] {
            return !Controller() || !Controller()->GameStarted() ||
                   (!Controller()->LockTouch() && Controller()->CardsReady());
        },
        5);
    // Running out of the five seconds is no failure here. PlayGame waits again, for up to 120
    // seconds, before it calls the game stuck.
    return true;
}

bool AutoPlayer::PlayGame(AutoPlayGame& game) {
    engine::Backend& clock = _engine.GetBackend();
    const double started = clock.RealTime();
    if (!Until([] { return State() == GameState::Home; }, 30)) {
        engine::Log::Error("Autoplay: no home screen, the game is in ", ToString(State()));
        return false;
    }
    Frames(1);
    auto inPlay = [] { return State() == GameState::GamePlay; };
    // A saved game lights the Continue button up, and the player takes it.
    if (Scores::HasSave()) {
        game.Continued = true;
        if (!Press(HOME_CONTINUE, inPlay)) return false;
    } else {
        // A new game passes through the package list, so this takes two presses, each waiting for
        // its own screen.
        if (!Press(HOME_NEW_GAME, [] { return State() == GameState::Packages; })) return false;
        if (!Press(EASY_PACKAGE, inPlay)) return false;
    }

    // Starts as true so that the first board is counted too.
    bool betweenBoards = true;
    while (State() != GameState::EndGame) {
        if (!Until(
                [&] {
                    // Checked on every frame of the wait, because the gap between two boards can
                    // begin and end inside it. A mere touch lock leaves the flag alone, so a pause
                    // within a board does not count as a new round.
                    if (Controller() && !Controller()->GameStarted()) betweenBoards = true;
                    return Playing() || State() == GameState::EndGame;
                },
                120)) {
            if (_engine.QuitRequested()) return false;
            engine::Log::Error("Autoplay: the game stands still in ", ToString(State()));
            return false;
        }
        if (State() == GameState::EndGame) break;
        if (betweenBoards) {
            betweenBoards = false;
            ++game.Rounds;
            // The next board may use the same paths for other faces, so the old ones would mislead
            // the player.
            _seen.clear();
        }
        if (!PlayTurn()) return false;
        GameController* c = Controller();
        if (c) {
            // Keeps the furthest difficulty, while the stage is simply the latest one.
            game.Difficulty = std::max(game.Difficulty, c->CurrentDifficulty());
            game.Stage = c->CurrentStage();
        }
    }
    GameController* c = Controller();
    game.Won = c && c->Win();
    if (c) {
        game.Difficulty = std::max(game.Difficulty, c->CurrentDifficulty());
        game.Stage = c->CurrentStage();
    }
    // The results are read before Home is pressed, while the finished game is still the current
    // one.
    game.Score = ScoreManager::Instance ? ScoreManager::Instance->Score : 0;
    game.SimulatedSeconds = clock.RealTime() - started;
    game.ResidentKb = ResidentKilobytes();
    // Back to the home screen for the next game.
    return Press(END_HOME, [] { return State() == GameState::Home; });
}

}  // namespace app

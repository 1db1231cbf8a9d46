// Gameplay costs: dealing the largest board, a frame of play on it, a save, and a bot playing a
// whole game from Easy to the win, with the frame-time distribution of that game.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AutoPlay.h"
#include "app/scene/GameScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

class GameControllerAccess {
public:
    // Removes the board in play and deals `stage` of `difficulty` as a next round.
    static void Deal(GameController& gc, engine::RectTransform* board, int difficulty, int stage) {
        gc._gameStarted = false;
        gc.StopAllCoroutines();
        for (CardBehavior* c : board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
                 engine::Include::Inactive))
            engine::DestroyImmediate(c->GetGameObject());
        SetNextRoundAt(gc, difficulty, stage);
        gc.PrepareGameboard();
    }
    // The state after clearing a round of `stage`, so that the next board is that stage again.
    static void SetNextRoundAt(GameController& gc, int difficulty, int stage) {
        gc._currentDifficulty = difficulty;
        gc._currentStage = stage;
        gc._cardMatches = stage + 2;
        gc._levelsForGrow = 0;
        gc._nextRound = true;
    }
    static void Capture(GameController& gc) { gc.CaptureSavedGame(); }
};

namespace {

using Clock = std::chrono::steady_clock;

// A headless run of the game screen on a fresh data folder.
struct Game {
    std::filesystem::path Folder;
    std::unique_ptr<engine::PlatformServices> Platform;
    std::unique_ptr<engine::Engine> Engine;
    app::GameScene Scene;

    Game() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        Folder = std::filesystem::temp_directory_path() /
                 ("gp-bench-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
        std::filesystem::create_directories(Folder);
        engine::PlatformSetup setup;
        setup.DataFolder = Folder;
        setup.Seed = 7;
        Platform = std::make_unique<engine::PlatformServices>(setup);
        Engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
        GameManager::ResetState();
        Scores::ResetRecord();
        app::InstallSpriteLoader();
        Scene = app::BuildGameScene();
        Engine->RunFrame();
    }
    ~Game() {
        Engine.reset();
        Platform.reset();
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    static int& Counter() {
        static int n = 0;
        return n;
    }
    GameController& Controller() { return *Scene.Controller; }
    void Choose(DifficultyType type) {
        for (const LevelDifficulty& d : Scene.Presets->Difficulties)
            if (d.DifficultyType == type) Scores::Instance().CurrentDifficulty = d;
        GameEvents::RestartAction();
    }
    void RunUntilStarted() {
        for (int i = 0; i < 600 && !Controller().GameStarted(); ++i) Engine->RunFrame();
    }
};

// Presses the cards of one picture after the other, like a player who knows the board.
class Bot {
public:
    explicit Bot(Game& game) : _game(game) {}

    // Queues at most one press for the coming frame.
    void Act() {
        GameController& gc = _game.Controller();
        if (!gc.GameStarted() || gc.LockTouch()) return;
        _group.erase(std::remove_if(_group.begin(), _group.end(),
                                    [](const engine::Ref<CardBehavior>& c) {
                                        return !c || c->IsErasing() || c->IsFaceUp();
                                    }),
                     _group.end());
        if (_group.empty()) Pick();
        if (_group.empty()) return;
        CardBehavior* card = _group.front().Get();
        if (card->IsNotReady()) return;
        auto* rect = dynamic_cast<engine::RectTransform*>(card->GetTransform());
        const engine::Vector2 p = rect->WorldRect().center();
        engine::Input::PointerMove(p);
        engine::Input::PointerDown(p);
        engine::Input::PointerUp(p);
    }

private:
    void Pick() {
        std::map<std::string, std::vector<CardBehavior*>> groups;
        for (CardBehavior* c :
             _game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>()) {
            if (c->MyMatrixBoardPlace->Disabled || c->IsErasing() || c->IsFaceUp()) continue;
            groups[*c->MyMatrixBoardPlace->SpriteName].push_back(c);
        }
        if (groups.empty()) return;
        for (CardBehavior* c : groups.begin()->second) _group.emplace_back(c);
    }

    Game& _game;
    std::vector<engine::Ref<CardBehavior>> _group;
};

void BM_PrepareGameboardAdvanceStage10(benchmark::State& state) {
    Game game;
    game.Choose(DifficultyType::Advance);
    game.RunUntilStarted();  // the game panel is shown: its board is live
    GameController& gc = game.Controller();
    for (auto _ : state) {
        state.PauseTiming();
        GameControllerAccess::Deal(gc, game.Scene.Board, 2, 10);  // a board to replace
        GameControllerAccess::Deal(gc, game.Scene.Board, 2, 10);
        gc.StopAllCoroutines();
        for (CardBehavior* c :
             game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
                 engine::Include::Inactive))
            engine::DestroyImmediate(c->GetGameObject());
        GameControllerAccess::SetNextRoundAt(gc, 2, 10);
        state.ResumeTiming();
        gc.PrepareGameboard();
    }
    state.counters["cards"] = gc.CardsAmount;
}
BENCHMARK(BM_PrepareGameboardAdvanceStage10)->Unit(benchmark::kMicrosecond);

void BM_FrameOfPlayAdvanceStage10(benchmark::State& state) {
    Game game;
    game.Choose(DifficultyType::Advance);
    game.RunUntilStarted();
    GameControllerAccess::Deal(game.Controller(), game.Scene.Board, 2, 10);
    game.RunUntilStarted();
    for (int i = 0; i < 60; ++i) game.Engine->RunFrame();
    TimeManager::Instance->LoadTimer(1e9f);
    for (auto _ : state) game.Engine->RunFrame();
    state.counters["cards"] = static_cast<double>(game.Controller().CardsAmount);
}
BENCHMARK(BM_FrameOfPlayAdvanceStage10)->Unit(benchmark::kMicrosecond);

void BM_SaveAdvanceStage10(benchmark::State& state) {
    Game game;
    game.Choose(DifficultyType::Advance);
    game.RunUntilStarted();
    GameControllerAccess::Deal(game.Controller(), game.Scene.Board, 2, 10);
    game.Engine->RunFrame();
    // Capture, JSON text and the flush of the store (handed to its writer thread).
    for (auto _ : state) {
        GameControllerAccess::Capture(game.Controller());
        Scores::Save();
    }
    state.counters["bytes"] = static_cast<double>(Scores::SavedGame.ToJson().size());
}
BENCHMARK(BM_SaveAdvanceStage10)->Unit(benchmark::kMicrosecond);

// A bot plays one whole game from Easy to the win; frame times of the whole run.
void BM_WholeGameEasyToWin(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        Bot bot(game);
        game.Choose(DifficultyType::Easy);
        std::vector<double> frames;
        frames.reserve(200000);
        double gameSeconds = 0;
        const auto start = Clock::now();
        state.ResumeTiming();
        while (GameManager::GetGameState() != GameState::EndGame && frames.size() < 2000000) {
            bot.Act();
            const auto t0 = Clock::now();
            game.Engine->RunFrame();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            gameSeconds += engine::Time::DeltaTime();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["won"] = game.Controller().Win() ? 1 : 0;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["game_s"] = gameSeconds;
        state.counters["x_realtime"] = gameSeconds / wall;
        state.counters["median_us"] = sorted[sorted.size() / 2];
        state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["worst_us"] = sorted.back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeGameEasyToWin)->Unit(benchmark::kMillisecond)->Iterations(1);

// The autoplay bot's perfect player, from the home screen through the package list to the win,
// with pointer clicks on cards and buttons: simulated seconds per wall second.
void BM_WholePerfectGameSimulatedHeadless(benchmark::State& state) {
    double simulated = 0, wall = 0;
    int won = 0, games = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        std::ostringstream summary;
        app::AutoPlayer bot(*game.Engine, app::AutoPlayMode::Perfect, 1, summary);
        app::AutoPlayGame played;
        const auto start = Clock::now();
        state.ResumeTiming();
        const bool ok = bot.PlayGame(played);
        state.PauseTiming();
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += played.SimulatedSeconds;
        won += ok && played.Won ? 1 : 0;
        ++games;
        state.ResumeTiming();
    }
    state.counters["won"] = won;
    state.counters["game_s"] = simulated / games;
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_WholePerfectGameSimulatedHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

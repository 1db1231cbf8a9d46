// Gameplay costs: dealing the largest board, a frame of play per board size (headless and drawn
// in software), a card flip and a countdown second drawn, a frame of the switch from the home
// screen to the game screen and a frame of play redrawing half the board (both drawn in
// software), a save after a cleared card (the frame's part and the durable write apart),
// continuing a saved game of the largest board, a language change with every label of the game
// live, and a bot playing a whole game from Easy to the win, with the frame-time distribution
// of that game.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/AutoPlay.h"
#include "app/scene/GameScene.h"
#include "app/scene/LanguageList.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "localisation/MultiLanguageManager.h"
#include "localisation/MultiLanguageText.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// A headless run of the game screen on a fresh data folder.
struct Game {
    std::filesystem::path Folder;
    std::unique_ptr<engine::PlatformServices> Platform;
    std::unique_ptr<engine::Engine> Engine;
    app::GameScene Scene;

    explicit Game(int width = 1080, int height = 1920) {
        engine::Screen::SetSize(width, height);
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
    void ChooseIndex(int difficulty) {
        Scores::Instance().CurrentDifficulty =
            Scene.Presets->Difficulties[static_cast<size_t>(difficulty)];
        GameEvents::RestartAction();
    }
    // In play on `stage` of `difficulty`, the countdown too long to run out.
    void PlayAt(int difficulty, int stage) {
        ChooseIndex(difficulty);
        RunUntilStarted();
        Controller().DealStage(difficulty, stage);
        RunUntilStarted();
        for (int i = 0; i < 60; ++i) Engine->RunFrame();
        TimeManager::Instance->LoadTimer(1e9f);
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
        gc.DealStage(2, 10);  // a board to replace
        gc.DealStage(2, 10);
        gc.StopAllCoroutines();
        for (CardBehavior* c :
             game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>(
                 engine::Include::Inactive))
            engine::DestroyImmediate(c->GetGameObject());
        gc.SetNextRoundAt(2, 10);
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
    game.Controller().DealStage(2, 10);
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
    game.Controller().DealStage(2, 10);
    game.Engine->RunFrame();
    // Capture, JSON text and the flush of the store (handed to its writer thread).
    for (auto _ : state) {
        game.Controller().CaptureSavedGame();
        Scores::Save();
    }
    state.counters["bytes"] = static_cast<double>(Scores::SavedGame.ToJson().size());
}
BENCHMARK(BM_SaveAdvanceStage10)->Unit(benchmark::kMicrosecond);

// Board sizes from the smallest to the largest: (difficulty, stage).
void BoardSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"difficulty", "stage"});
    for (auto [d, s] : {std::pair{0, 0}, {0, 7}, {1, 0}, {1, 10}, {2, 0}, {2, 10}}) b->Args({d, s});
}

// A frame of play with the HUD, headless: nothing is drawn.
void BM_FrameOfPlay(benchmark::State& state) {
    Game game;
    game.PlayAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) game.Engine->RunFrame();
    state.counters["cards"] = static_cast<double>(game.Controller().CardsAmount);
}
BENCHMARK(BM_FrameOfPlay)->Apply(BoardSizes)->Unit(benchmark::kMicrosecond);

// The same frame drawn whole by the software renderer into a 540 x 960 image, as the window
// draws a frame in which the screen changed.
void BM_FrameOfPlayDrawnInSoftware(benchmark::State& state) {
    Game game(540, 960);
    game.PlayAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::SoftwareTarget target;
    target.Attach(*game.Engine);
    game.Engine->RunFrame();
    for (auto _ : state) {
        target.Drawer().Invalidate();
        game.Engine->RunFrame();
    }
    state.counters["cards"] = static_cast<double>(game.Controller().CardsAmount);
    state.counters["triangles"] = target.Drawer().Renderer().LastStats().Triangles;
    target.Detach();
}
BENCHMARK(BM_FrameOfPlayDrawnInSoftware)->Apply(BoardSizes)->Unit(benchmark::kMicrosecond);

// Frames while a card of the largest board turns, drawn in software at 540 x 960; between
// flips (not timed) a player who knows the board presses the next card.
void BM_CardFlipFrameDrawn(benchmark::State& state) {
    Game game(540, 960);
    game.PlayAt(2, 10);
    engine::SoftwareTarget target;
    target.Attach(*game.Engine);
    game.Engine->RunFrame();
    Bot bot(game);
    engine::AnimationSystem* animation = engine::AnimationSystem::Current();
    uint64_t flips = 0;
    for (auto _ : state) {
        if (!animation->AnyRunning()) {
            state.PauseTiming();
            for (int i = 0; i < 600 && !animation->AnyRunning(); ++i) {
                if (GameManager::GetGameState() == GameState::EndGame || game.Controller().Win()) {
                    game.PlayAt(2, 10);  // the board was cleared: a new one of the same size
                }
                TimeManager::Instance->LoadTimer(1e9f);
                bot.Act();
                game.Engine->RunFrame();
            }
            ++flips;
            state.ResumeTiming();
        }
        game.Engine->RunFrame();
    }
    state.counters["flips"] = static_cast<double>(flips);
    state.counters["drawn"] = static_cast<double>(target.Drawer().FramesDrawn());
    target.Detach();
}
BENCHMARK(BM_CardFlipFrameDrawn)->Unit(benchmark::kMicrosecond);

// The frame in which the countdown shows its next whole second, drawn in software at
// 540 x 960 on the largest board: only the digits change.
void BM_CountdownSecondDrawn(benchmark::State& state) {
    Game game(540, 960);
    game.PlayAt(2, 10);
    engine::SoftwareTarget target;
    target.Attach(*game.Engine);
    game.Engine->RunFrame();
    // Two digits, as in play, each frame one second less.
    float left = 59;
    uint64_t drawn = target.Drawer().FramesDrawn();
    double pixels = 0;
    for (auto _ : state) {
        TimeManager::Instance->LoadTimer(left);
        left = left > 11 ? left - 1 : 59;
        game.Engine->RunFrame();
        for (const engine::ScreenRect& r : target.Drawer().Renderer().LastDrawnRects())
            pixels += r.W * r.H;
    }
    drawn = target.Drawer().FramesDrawn() - drawn;
    if (drawn != static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("a second was not drawn");
    state.counters["pixels_per_frame"] = pixels / static_cast<double>(state.iterations());
    target.Detach();
}
BENCHMARK(BM_CountdownSecondDrawn)->Unit(benchmark::kMicrosecond);

// Frames of the switch from the home screen to the game screen (the home panel fading and
// shrinking away, the game panel fading and growing in), drawn in software at 540 x 960 at
// 60 frames a second, as the window draws them; between switches (not timed) the game goes
// back home and rests. Each frame is timed on its own: "worst_us" is the slowest.
void BM_PanelSwitchFrameDrawn(benchmark::State& state) {
    Game game(540, 960);
    engine::SoftwareTarget target;
    target.Attach(*game.Engine);
    auto settleAtHome = [&game] {
        GameManager::SetGameState(GameState::Home);
        for (int i = 0; i < 180; ++i) game.Engine->RunFrame();
    };
    settleAtHome();
    constexpr int FRAMES_PER_SWITCH = 45;  // the switch's animations take about 0.6 s
    int frame = FRAMES_PER_SWITCH;
    double worst = 0, full = 0;
    uint64_t switches = 0;
    for (auto _ : state) {
        if (frame == FRAMES_PER_SWITCH) {
            state.PauseTiming();
            settleAtHome();
            game.ChooseIndex(2);  // Advance, as the scripted deal does
            frame = 0;
            ++switches;
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        game.Engine->RunFrame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        full += target.Drawer().Renderer().LastStats().Full ? 1 : 0;
        ++frame;
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["drawn_whole"] = full / static_cast<double>(state.iterations());
    state.counters["switches"] = static_cast<double>(switches);
    target.Detach();
}
BENCHMARK(BM_PanelSwitchFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of play on the largest board in which the cards of its upper half change (drawn in
// software at 540 x 960): one changed rect over about half the window, across the sky stretched
// behind the board.
void BM_FrameOfPlayRedrawingHalfTheBoard(benchmark::State& state) {
    Game game(540, 960);
    game.PlayAt(2, 10);
    engine::SoftwareTarget target;
    target.Attach(*game.Engine);
    game.Engine->RunFrame();
    std::vector<engine::Image*> upper;
    for (CardBehavior* c :
         game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(c->GetTransform());
        if (!rect || rect->WorldRect().center().y < 480) continue;
        for (engine::Image* image : c->GetGameObject()->GetComponentsInChildren<engine::Image>())
            upper.push_back(image);
    }
    bool tinted = false;
    double share = 0;
    for (auto _ : state) {
        tinted = !tinted;
        for (engine::Image* image : upper)
            image->SetColor(tinted ? engine::Color::FromHex(0xFFF4F4) : engine::Color::White());
        game.Engine->RunFrame();
        for (const engine::ScreenRect& r : target.Drawer().Renderer().LastDrawnRects())
            share += static_cast<double>(r.W) * r.H / (540.0 * 960.0);
    }
    state.counters["share_redrawn"] = share / static_cast<double>(state.iterations());
    state.counters["drawn_whole"] = target.Drawer().Renderer().LastStats().Full ? 1 : 0;
    target.Detach();
}
BENCHMARK(BM_FrameOfPlayRedrawingHalfTheBoard)->Unit(benchmark::kMicrosecond);

// The largest board with its first pair cleared, as the game saves it after a match.
void ClearOnePair(Game& game) {
    game.PlayAt(2, 10);
    auto inPlay = [&game] {
        int n = 0;
        for (CardBehavior* c :
             game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>())
            n += c->MyMatrixBoardPlace->Disabled || c->IsErasing() ? 0 : 1;
        return n;
    };
    Bot bot(game);
    const int cards = inPlay();
    for (int i = 0; i < 2000 && inPlay() == cards; ++i) {
        bot.Act();
        game.Engine->RunFrame();
    }
    for (int i = 0; i < 120; ++i) game.Engine->RunFrame();  // the pair has gone
}

// The frame's part of a save: the board captured, written as JSON, handed to the store's writer.
void BM_SaveAfterClearedCardOnTheFrame(benchmark::State& state) {
    Game game;
    ClearOnePair(game);
    engine::PlayerPrefs& prefs = game.Platform->Prefs();
    for (auto _ : state) {
        game.Controller().CaptureSavedGame();
        Scores::Save();
        state.PauseTiming();
        prefs.WaitForFlush();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(Scores::SavedGame.ToJson().size());
}
BENCHMARK(BM_SaveAfterClearedCardOnTheFrame)->Unit(benchmark::kMicrosecond);

// The durable part, on the writer thread: temporary file, fsync, rename, fsync of the folder.
void BM_SaveAfterClearedCardDurable(benchmark::State& state) {
    Game game;
    ClearOnePair(game);
    engine::PlayerPrefs& prefs = game.Platform->Prefs();
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        game.Controller().CaptureSavedGame();
        Scores::Save();
        state.ResumeTiming();
        ok = prefs.WaitForFlush() && ok;
    }
    if (!ok) state.SkipWithError("a flush failed");
}
BENCHMARK(BM_SaveAfterClearedCardDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Rebuilds the largest board from its save, as Continue does on the home screen.
void BM_ContinueSavedGameLargestBoard(benchmark::State& state) {
    Game game;
    ClearOnePair(game);
    game.Controller().CaptureSavedGame();
    Scores::Save();
    const std::string saved = game.Platform->Prefs().GetString(Scores::SAVE_KEY, "");
    GameController& gc = game.Controller();
    for (auto _ : state) {
        state.PauseTiming();
        gc.ClearBoard();
        game.Platform->Prefs().SetString(Scores::SAVE_KEY, saved);
        state.ResumeTiming();
        gc.ContinueSavedGame();
    }
    state.counters["cards"] = static_cast<double>(gc.CardsAmount);
    state.counters["places"] = static_cast<double>(
        game.Scene.Board->GetGameObject()->GetComponentsInChildren<CardBehavior>().size());
}
BENCHMARK(BM_ContinueSavedGameLargestBoard)->Unit(benchmark::kMicrosecond);

// A language change in play on the largest board, every translated label of the game live (the
// language list among them), and the frame that follows it.
void BM_LanguageChangeEveryLabelLive(benchmark::State& state) {
    Game game;
    app::BuildLanguageList(game.Scene.Canvas->GetTransform());
    game.PlayAt(2, 10);
    const std::string codes[] = {"de", "fr", "ru", "en"};
    size_t i = 0;
    for (auto _ : state) {
        MultiLanguage::MultiLanguageManager::SetCurrentLanguage(codes[i++ % 4]);
        game.Engine->RunFrame();
    }
    state.counters["labels"] = static_cast<double>(
        game.Engine->GetScene()
            .FindObjectsOfType<MultiLanguage::MultiLanguageText>(engine::Include::Inactive)
            .size());
    game.Platform->Prefs().WaitForFlush();
}
BENCHMARK(BM_LanguageChangeEveryLabelLive)->Unit(benchmark::kMicrosecond);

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

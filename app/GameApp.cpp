#include "app/GameApp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AppName.h"
#include "app/AutoPlay.h"
#include "app/BrowserHooks.h"
#include "app/FrameReport.h"
#include "app/FrameTimes.h"
#include "app/ScriptDriver.h"
#include "app/scene/GameScene.h"
#include "engine/anim/Motion.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameActivity.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Time.h"
#include "engine/platform/MotionSetting.h"
#include "engine/platform/desktop/SdlBackend.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/text/SystemFonts.h"
#include "gameplay/CardBehavior.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePresets.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/Scores.h"
#include "gameplay/TimeManager.h"
#include "shell/GameEvents.h"
#include "shell/GameManager.h"

namespace app {
namespace {

bool ParseIndex(const std::string& text, int& out) {
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return true;
}

}  // namespace

void AddGameCommands(ScriptDriver& driver, engine::Engine& engine) {
    // Plays `stage` of difficulty `index` (0 Easy, 1 Medium, 2 Advance) from its first frame.
    driver.AddCommand("deal", [&engine](const auto& args, std::ostream& o) {
        GameController* controller = GameController::Instance;
        auto* presets = engine.GetScene().FindObjectOfType<GamePresets>();
        int index = -1, stage = -1;
        if (args.size() != 2 || !ParseIndex(args[0], index) || !ParseIndex(args[1], stage)) {
            o << "error: deal DIFFICULTY STAGE\n";
            return false;
        }
        if (!controller || !presets || !controller->GameBoard) {
            o << "error: no game\n";
            return false;
        }
        const auto& stages = index == 1   ? controller->NormalStages
                             : index == 2 ? controller->HardStages
                                          : controller->EasyStages;
        if (index >= static_cast<int>(presets->Difficulties.size()) ||
            stage >= static_cast<int>(stages.size())) {
            o << "error: no stage " << stage << " of difficulty " << index << "\n";
            return false;
        }
        Scores::Instance().CurrentDifficulty = presets->Difficulties[static_cast<size_t>(index)];
        GameEvents::RestartAction();
        for (int i = 0; i < 600 && !controller->GameStarted(); ++i) engine.RunFrame();
        controller->DealStage(index, stage);
        for (int i = 0; i < 600 && !controller->GameStarted(); ++i) engine.RunFrame();
        o << "dealt difficulty " << index << " stage " << stage << " cards "
          << controller->CardsAmount << "\n";
        return true;
    });
    // Runs the game as its window does, frames paced by the back end, for SECONDS of real time.
    driver.AddCommand("play", [&engine](const auto& args, std::ostream& o) {
        char* end = nullptr;
        const double seconds = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : -1;
        if (args.size() != 1 || end == args[0].c_str() || *end != '\0' || !(seconds >= 0)) {
            o << "error: play SECONDS\n";
            return false;
        }
        engine::Backend& backend = engine.GetBackend();
        const double until = backend.RealTime() + seconds;
        while (!engine.QuitRequested()) {
            engine.RunFrame();
            if (backend.RealTime() >= until || engine.QuitRequested()) break;
            // A still screen may wait long for its next frame: not past the play's end.
            backend.WaitForNextFrame(until);
            if (backend.RealTime() >= until) break;
        }
        return true;
    });

    // The current state, then the history the back key walks, oldest first.
    driver.AddCommand("state", [](const auto&, std::ostream& o) {
        o << "state " << ToString(GameManager::GetGameState()) << " history";
        for (GameState s : GameManager::LastStates) o << " " << ToString(s);
        o << "\n";
        return true;
    });
    // Shows a screen directly: "goto LevelClear". An unknown name is an error of the script.
    driver.AddCommand("goto", [](const auto& args, std::ostream& o) {
        const auto state = args.empty() ? std::nullopt : ParseGameState(args[0]);
        if (!state) {
            o << "error: goto needs a state name\n";
            return false;
        }
        GameManager::SetGameState(*state);
        return true;
    });
    driver.AddCommand("score", [](const auto&, std::ostream& o) {
        if (!ScoreManager::Instance || !TimeManager::Instance) {
            o << "error: no game\n";
            return false;
        }
        o << "score " << ScoreManager::Instance->Score << " best "
          << ScoreManager::Instance->HighScore << " time " << TimeManager::Instance->TimerDuration()
          << "\n";
        return true;
    });
    // One line per card still on the board: its path, place (column,row), picture, side and
    // position on the board (canvas units from the board's centre).
    driver.AddCommand("board", [&engine](const auto&, std::ostream& o) {
        GameController* controller = GameController::Instance;
        if (!controller) {
            o << "error: no game\n";
            return false;
        }
        o << "board difficulty " << controller->CurrentDifficulty() << " stage "
          << controller->CurrentStage() << " cards " << controller->CardsAmount << "\n";
        for (CardBehavior* card : engine.GetScene().FindObjectsOfType<CardBehavior>()) {
            const MatrixBoardPlace& place = *card->MyMatrixBoardPlace;
            o << card->GetGameObject()->GetPath() << " " << place.MIndex.x << "," << place.MIndex.y
              << " " << (place.Disabled ? "(empty)" : place.SpriteName.value_or("?"))
              << (card->IsFaceUp() ? " up" : " down") << " at " << place.MTransform.x << ","
              << place.MTransform.y << "\n";
        }
        return true;
    });
}

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int RunScript(engine::Engine& engine, const std::string& path) {
    ScriptDriver driver(engine, std::cout);
    AddGameCommands(driver, engine);
    int code = 0;
    if (path == "-") {
        engine::QuitSignal::EndStandardInputOnSignal();
        code = driver.Run(std::cin);
    } else {
        std::ifstream file(path);
        if (!file) {
            engine::Log::Error("Cannot open script ", path);
            return 2;
        }
        code = driver.Run(file);
    }
    return code;
}

void PrintFrameTimes(const FrameTimes& times) {
    std::printf("%s\n", times.Report().c_str());
    for (const std::string& line : times.SlowFrames()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The desktop's frame loop, with each frame's time measured for --frame-times.
int RunMeasured(engine::Engine& engine, const Options& options) {
    FrameTimes times(*options.FrameTimes);
    uint64_t frames = 0;
    const auto first = std::chrono::steady_clock::now();
    engine::FrameActivity::Take();
    while (!engine.QuitRequested() && (!options.Frames || frames < *options.Frames)) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = engine::Engine::ThreadCpuSeconds();
        engine.RunFrame();
        ++frames;
        const double cpuEnd = engine::Engine::ThreadCpuSeconds();
        const double cpuMs = cpuStart < 0 || cpuEnd < 0 ? -1 : (cpuEnd - cpuStart) * 1000.0;
        const double at = std::chrono::duration<double>(start - first).count();
        if (times.Add(MillisecondsSince(start), at, engine::FrameActivity::Take(), cpuMs)) {
            PrintFrameTimes(times);
        }
        std::fflush(stdout);
        if (engine.QuitRequested()) break;
        engine.GetBackend().WaitForNextFrame();
    }
    engine.Shutdown();
    return engine.ExitCode();
}

// In the browser the page's animation frames run the game from here on (the engine must live
// on after the call returns). A script given on the command line has already run (its commands that
// do not wait, such as `deal`, set the game up before the first frame the page shows).
void RunInBrowser(engine::Engine& engine, const Options& options) {
    InstallBrowserHooks(engine);
    auto times = options.FrameTimes ? std::make_shared<FrameTimes>(*options.FrameTimes) : nullptr;
    // What the script's deal did is not counted in the first frame.
    engine::FrameActivity::Take();
    const auto first = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    engine::browser::RunFrames(
        engine,
        [times, first](double ms) {
            const auto end = std::chrono::steady_clock::now();
            const engine::FrameActivity did = engine::FrameActivity::Take();
            if (!times) return;
            if (!*first) *first = end;
            const double at = std::chrono::duration<double>(end - **first).count();
            if (times->Add(ms, at, did)) PrintFrameTimes(*times);
        },
        [] {
            // The page stays: what the player changed is written now, as a closed window would.
            if (engine::PlayerPrefs::HasCurrent()) engine::PlayerPrefs::Current().Close();
            engine::Log::Info("The game has ended");
        });
}

std::unique_ptr<engine::Backend> MakeBackend(const Options& options) {
    if (options.Headless) {
        // A run without a window opens no sound device, unless the caller picked an audio
        // driver: closing one would wait for its mixing thread's sleep at the end of the run.
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (!driver || !*driver) engine::AudioDevice::SetWanted(false);
        return std::make_unique<engine::HeadlessBackend>();
    }
    engine::WindowOptions window;
    window.Title = GAME_TITLE;
    window.AppId = DESKTOP_ID;
    return engine::SdlBackend::Open(window);
}

}  // namespace

int RunGame(const Options& options) {
    std::unique_ptr<engine::Backend> backend = MakeBackend(options);
    if (!backend) {
        return 1;  // the back end has said why
    }
    // The system's fonts are read while the scene is built. Not before the window: opening it
    // sets and takes away environment variables, and fontconfig's thread reading the
    // environment meanwhile crashed in getenv.
    if (engine::FontAsset::FontFolder().empty()) engine::SystemFonts::StartLoading();
    const double windowMs = MillisecondsSince(options.StartedAt);
    // After the window: SDL's own handler stays chained, so a signal also wakes a wait for events.
    engine::QuitSignal::Install();
    int code = 0;
    {
        auto owned = std::make_unique<engine::Engine>(std::move(backend));
        engine::Engine& engine = *owned;
        engine.AddShutdownHook([] { engine::AudioDevice::Close(); });
        // A device with nothing to play is closed (and opened again for the next sound): the
        // frame after the last sound's hold comes even on a still screen.
        engine.AddHook(engine::FramePhase::AfterFrame, [] {
            const double wait = engine::AudioDevice::CloseWhenSilent();
            if (std::isfinite(wait)) engine::Time::RequestFrameWithin(wait);
        });
        InstallSpriteLoader();
        engine::Motion::SetReduced(engine::MotionSetting::SystemAsksForLessMotion());
        const GameScene scene = BuildGameScene();
        engine.RunFrame();  // every component is awake and started; the home screen opens
        engine.RunFrame();
        // Over the first screen, once the panel manager has set up its panels.
        if (options.Tuning) scene.Tuning->SetActive(true);
        const double screenMs = MillisecondsSince(options.StartedAt);
        engine::Log::Debug("Home screen presented ", static_cast<int>(screenMs), " ms after start");
        engine::browser::ShowFirstScreen();
        if (options.ReportStartup) {
            // One line a measuring script can read: milliseconds from the start of main.
            if (options.Headless) {
                std::printf("startup first-window none first-screen %.2f ms\n", screenMs);
            } else {
                std::printf("startup first-window %.2f ms first-screen %.2f ms\n", windowMs,
                            screenMs);
            }
            std::fflush(stdout);
        }
        // The game screen's glyphs are rendered in the first quiet frame (nothing changed in it,
        // nothing due at once), not in the first frames that show that screen. Without a window
        // nothing draws them.
        engine::Connection glyphsAhead;
        if (!options.Headless) {
            // A millisecond's worth of steps in each quiet frame. The engine runs a copy of the
            // hook each frame: what is left is shared.
            struct Pending {
                bool Listed = false;
                std::vector<std::function<void()>> Steps;
                size_t Next = 0;
            };
            auto pending = std::make_shared<Pending>();
            glyphsAhead = engine.ConnectHook(engine::FramePhase::AfterFrame, [&engine, scene,
                                                                              pending] {
                Pending& p = *pending;
                if ((p.Listed && p.Next == p.Steps.size()) || engine.SecondsUntilNextFrame() <= 0)
                    return;
                if (!p.Listed) {
                    p.Steps = GameScreenGlyphSteps(scene);
                    p.Listed = true;
                    if (p.Steps.empty()) return;
                }
                const auto start = std::chrono::steady_clock::now();
                do {
                    p.Steps[p.Next++]();
                } while (p.Next < p.Steps.size() && MillisecondsSince(start) < 1.0);
                // A still screen would run its next frame only seconds from now: the rest
                // come in the frames right after, a millisecond each, within the screen's
                // first seconds.
                if (p.Next < p.Steps.size()) {
                    engine::Time::RequestFrameWithin(0);
                } else {
                    engine::Log::Debug("The game screen's glyphs are rendered ahead (",
                                       p.Steps.size(), " steps)");
                }
            });
        }
        std::optional<FrameReport> frames;
        if (options.ReportFrames) frames.emplace(engine);
        // The bot and a script run their own frames: each one is timed as it ends.
        std::optional<FrameTimes> times;
        engine::Connection timing;
        if (options.FrameTimes && !engine::browser::IN_BROWSER &&
            (!options.AutoPlay.empty() || !options.Script.empty())) {
            times.emplace(*options.FrameTimes);
            engine::FrameActivity::Take();
            engine.TimeFrameCpu(true);
            const auto first = std::chrono::steady_clock::now();
            timing = engine.ConnectHook(engine::FramePhase::AfterFrame, [&engine, &times, first] {
                // CPU time first, so that its span lies inside the wall time's.
                const double cpuMs = engine.FrameCpuSecondsSoFar() * 1000.0;
                const double at =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
                if (times->Add(engine.FrameSecondsSoFar() * 1000.0, at,
                               engine::FrameActivity::Take(), cpuMs)) {
                    PrintFrameTimes(*times);
                }
            });
        }
        if (!options.AutoPlay.empty()) {
            AutoPlayer bot(engine, *ParseAutoPlayMode(options.AutoPlay), options.Seed.value_or(1),
                           std::cout);
            code = bot.Run(options.Games.value_or(1));
        } else if (engine::browser::IN_BROWSER) {
            if (!options.Script.empty()) code = RunScript(engine, options.Script);
            if (!engine.QuitRequested()) {
                // The page's frames go on with the engine after this returns: it stays.
                RunInBrowser(*owned.release(), options);
                return code;
            }
        } else if (!options.Script.empty()) {
            code = RunScript(engine, options.Script);
        } else if (options.FrameTimes) {
            code = RunMeasured(engine, options);
        } else {
            code = engine.Run(options.Frames);
        }
        if (frames) {
            std::printf("%s\n", frames->Line().c_str());
            std::fflush(stdout);
        }
        if (!options.Screenshot.empty() &&
            !engine::SoftwareTarget::CaptureScene(engine.GetScene(), options.Screenshot)) {
            code = code ? code : 1;
        }
        engine.Shutdown();
    }
    engine::QuitSignal::Uninstall();
    return code;
}

}  // namespace app

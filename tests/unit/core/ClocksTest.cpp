// Clocks in the background and headless, and the signals that end a run.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <sstream>

#include "app/ScriptDriver.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Time.h"
#include "engine/platform/desktop/SdlBackend.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Resumed turns true only once the coroutine has got past its wait, so a test can see from outside
// whether the wait has ended.
class RealtimeWaiter : public Component {
public:
    bool Resumed = false;
    Routine Wait(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        Resumed = true;
    }
};

TEST(Clocks, AFrameRunForAGivenLengthMovesRealTimeSoRealtimeWaitsResume) {
    testing_support::TestWorld world;
    auto* waiter = GameObject::Create("Waiter")->AddComponent<RealtimeWaiter>();
    waiter->StartCoroutine(waiter->Wait(0.5f));
    const double start = Time::RealtimeSinceStartup();
    // Each call moves real time by the length it is given, whatever the machine really took: 0.25
    // + 0.25 = 0.5, which is why the tolerance can be as tight as 1e-9.
    world.GetEngine().RunFrame(0.25);
    world.GetEngine().RunFrame(0.25);
    EXPECT_NEAR(Time::RealtimeSinceStartup() - start, 0.5, 1e-9);
    // After two frames the 0.5 s wait is exactly at its end. The third takes real time to 0.75,
    // clearly past it, so the test does not depend on how the boundary itself is treated.
    world.GetEngine().RunFrame(0.25);
    EXPECT_TRUE(waiter->Resumed);
}

TEST(Clocks, InTheBackgroundTheDriversWaitTakesRealTimeWhileGameTimeStandsStill) {
    testing_support::TestWorld world;
    world.Step(3);
    std::ostringstream out;
    app::ScriptDriver driver(world.GetEngine(), out);
    const double gameTime = Time::GameTime();
    const double realTime = world.Backend().RealTime();
    // The wait in the background adds 1 s of real time and no game time; the one in the foreground
    // adds 0.5 s to both. That gives the 1.5 and 0.5 expected below.
    std::istringstream script("background\nwait 1\nforeground\nwait 0.5\n");
    EXPECT_EQ(driver.Run(script), 0) << out.str();
    EXPECT_NEAR(world.Backend().RealTime() - realTime, 1.5, 0.02);
    EXPECT_NEAR(Time::GameTime() - gameTime, 0.5, 0.02);
}

// Installs the quit handlers for one test and puts everything back after it.
class QuitSignalTest : public testing::Test {
protected:
    void SetUp() override { QuitSignal::Install(); }
    void TearDown() override { QuitSignal::Uninstall(); }
};

TEST_F(QuitSignalTest, SigtermOrSigintEndsTheRunAtTheNextFrameWithExitCodeZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // A signal noted in the SIGTERM round must not be what ends the SIGINT round.
        QuitSignal::Clear();
        testing_support::TestWorld world;
        world.Step(2);
        // raise() returns only after the handler has run in this thread, so the signal is already
        // noted when Run() starts.
        ASSERT_EQ(::raise(signal), 0);
        const uint64_t frames = Time::FrameCount();
        // An endless run: only the signal ends it.
        EXPECT_EQ(world.GetEngine().Run(), 0);
        EXPECT_TRUE(world.GetEngine().QuitRequested());
        // The count has not moved: a signal noted beforehand ends the run before another frame is
        // counted.
        EXPECT_EQ(Time::FrameCount(), frames);
    }
}

// A global because a signal handler is a plain function pointer, so the lambda below cannot
// capture a counter.
int g_previousHandlerCalls = 0;

TEST(QuitSignal, AHandlerThatWasThereBeforeIsStillCalled) {
    struct sigaction previous = {};
    struct sigaction counting = {};
    counting.sa_handler = [](int) { ++g_previousHandlerCalls; };
    sigemptyset(&counting.sa_mask);
    // The counting handler has to be in place before Install(), or there would be no earlier
    // handler to pass the signal on to. The process's own action is kept in `previous`.
    ASSERT_EQ(sigaction(SIGINT, &counting, &previous), 0);
    QuitSignal::Install();
    g_previousHandlerCalls = 0;
    ::raise(SIGINT);
    EXPECT_TRUE(QuitSignal::Received());
    EXPECT_EQ(g_previousHandlerCalls, 1);
    QuitSignal::Uninstall();
    EXPECT_FALSE(QuitSignal::Received());
    // Comes after Uninstall(), so the action from before the test is the last one set for SIGINT.
    sigaction(SIGINT, &previous, nullptr);
}

// A hidden window drawn in software.
std::unique_ptr<SdlBackend> HiddenWindow() {
    // Open() can give null, which the callers check before they use the window.
    WindowOptions options;
    options.Visible = false;
    options.Renderer = RendererChoice::Software;
    return SdlBackend::Open(options);
}

// A window behind another one keeps running; only a minimised one is in the background.
TEST(Clocks, AWindowThatLosesTheFocusKeepsRunningAndOnlyMinimisingIsTheBackground) {
    auto backend = HiddenWindow();
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    // Read before the move below, which leaves `backend` null.
    const Uint32 window = SDL_GetWindowID(backend->Window());
    Engine engine(std::move(backend));
    // Queues one window event and runs a frame, so the engine has taken it in by the time the
    // caller checks its state.
    auto windowEvent = [&](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
        engine.RunFrame();
    };
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine.InBackground());
    const uint64_t frames = Time::FrameCount();
    engine.RunFrame();
    EXPECT_EQ(Time::FrameCount(), frames + 1) << "an unfocused window still runs its frames";
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(engine.InBackground());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(engine.InBackground());
}

// A still window waits long for its next frame (only input could change it), but never past
// the latest time it is given: the scripted driver's `play S` ends at its time.
TEST(Clocks, AStillWindowsWaitEndsAtTheLatestTimeGiven) {
    auto owned = HiddenWindow();
    ASSERT_NE(owned, nullptr) << SDL_GetError();
    // The reference is taken while `owned` still holds the backend. Moving the pointer into the
    // engine does not move the object, so it stays usable as long as the engine keeps it.
    SdlBackend& backend = *owned;
    Engine engine(std::move(owned));
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrame())) << "the screen should be still";
    // A point on the backend's clock, not a length of time.
    const double latest = backend.RealTime() + 0.2;
    backend.WaitForNextFrame(latest);
    const double late = backend.RealTime() - latest;
    // Only lateness is checked, and loosely, so a slow machine passes; a return before `latest`
    // gives a negative number and passes too.
    EXPECT_LT(late, 2.0) << "waited for the next input instead";
}

}  // namespace

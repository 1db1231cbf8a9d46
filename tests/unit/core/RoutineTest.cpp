/*
 * Checks coroutines, delayed method calls and the clock by advancing a small test world a chosen
 * number of frames. The components under test append text to a journal as they resume or are
 * called, often with the frame number, so one comparison covers both the order and the timing.
 * World time moves only through Step or RunFrame: what a test does between two steps is seen by
 * the next frame. The frame count and the time scale are reached through static calls on Time, not
 * through the world object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A component whose routines write the frame they resumed on.
class Runner : public Component {
public:
    std::vector<std::string> Journal;
    // Read by the lambda in WaitFlag, so a test can set it between two frames and see which frame
    // notices.
    bool Flag = false;

    Routine WaitGame(float s) {
        // Written ahead of the first co_await, so the entry shows that StartCoroutine ran the body
        // at once and did not queue it.
        Journal.push_back("start");
        co_await WaitForSeconds{s};
        Journal.push_back("game@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        Journal.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitFrame() {
        co_await NextFrame{};
        Journal.push_back("next@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitEnd() {
        for (int i = 0; i < 2; ++i) {
            co_await WaitForEndOfFrame{};
            Journal.push_back("end@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine WaitFlag() {
        co_await WaitUntil{[this] { return Flag; }};
        Journal.push_back("flag@" + std::to_string(Time::FrameCount()));
    }
    // The name is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine Forever(std::string name) {
        for (;;) {
            co_await NextFrame{};
            Journal.push_back(name);
        }
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("picture not found");
    }
    Routine Inner() {
        co_await NextFrame{};
        Journal.push_back("inner");
    }
    // Awaiting Inner suspends this routine until Inner has run to its end, so "inner" is journaled
    // ahead of "outer".
    Routine Outer() {
        co_await Inner();
        Journal.push_back("outer");
    }
    Routine InnerThrows() {
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
    }
    // Ends without waiting: each await of it is two hand-overs and no frame.
    Routine Done() {
        // Counts completions. The co_return below is what makes this function a coroutine, as it
        // has no co_await.
        ++Steps;
        co_return;
    }
    Routine Chain(int count) {
        for (int i = 0; i < count; ++i) co_await Done();
        Journal.push_back("chain");
    }
    // Deep(n) nests n + 1 routines, and only the innermost, at depth 0, waits a frame. Steps rises
    // after the await, so it stays 0 until that frame and then counts the levels as they unwind:
    // Deep(2) would give 3.
    Routine Deep(int depth) {
        if (depth > 0) co_await Deep(depth - 1);
        if (depth == 0) co_await NextFrame{};
        ++Steps;
    }
    int Steps = 0;
    // The exception is thrown a frame after the start, yet it surfaces at the co_await, inside the
    // try block, as from a plain call.
    Routine OuterCatches() {
        try {
            co_await InnerThrows();
        } catch (const std::runtime_error& e) {
            Journal.push_back(std::string("caught ") + e.what());
        }
    }
};

Runner* MakeRunner() { return GameObject::Create("runner")->AddComponent<Runner>(); }

TEST(Routine, StartRunsToFirstWaitAndEachWaitResumesWhenDue) {
    testing_support::TestWorld world(0.1);
    Runner* r = MakeRunner();
    world.Step(1);  // frame 1
    r->StartCoroutine(r->WaitGame(0.25f));
    EXPECT_EQ(r->Journal, std::vector<std::string>{"start"});
    r->StartCoroutine(r->WaitFrame());
    r->StartCoroutine(r->WaitFlag());
    world.Step(1);  // frame 2: game time 0.2
    // Set after frame 2 has run, so the condition is first found true in frame 3.
    r->Flag = true;
    world.Step(2);  // frames 3 (0.3) and 4 (0.4): the wait began at 0.1 and ends at 0.35
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(r->Journal, (std::vector<std::string>{"start", "next@2", "flag@3", "game@4"}));
}

TEST(Routine, RealtimeWaitIgnoresTimeScaleAndGameWaitFollowsIt) {
    testing_support::TestWorld world(0.1);
    Runner* r = MakeRunner();
    world.Step(1);
    Time::SetTimeScale(0);
    // With the time scale at 0 game time stands still, so this wait of 0.1 s never ends in the
    // test. The real-time wait has 0.1 s behind it in frame 2 and 0.2 s in frame 3, the first
    // value past 0.15.
    r->StartCoroutine(r->WaitGame(0.1f));
    r->StartCoroutine(r->WaitReal(0.15f));
    world.Step(3);
    EXPECT_EQ(r->Journal, (std::vector<std::string>{"start", "real@3"}));
    // The scale is changed through a static call, so the test puts it back to 1 itself.
    Time::SetTimeScale(1);
}

TEST(Routine, EndOfFrameResumesInTheSameFrameThenOncePerFrame) {
    testing_support::TestWorld world;
    Runner* r = MakeRunner();
    world.Step(1);
    r->StartCoroutine(r->WaitEnd());  // started between frames: first end is frame 2's
    // Frames 2, 3 and 4. The loop in WaitEnd has two rounds, so frame 4 adds no entry.
    world.Step(3);
    EXPECT_EQ(r->Journal, (std::vector<std::string>{"end@2", "end@3"}));
}

TEST(Routine, DeactivationStopsRoutinesOfThatComponentOnly) {
    testing_support::TestWorld world;
    Runner* a = MakeRunner();
    Runner* b = GameObject::Create("other")->AddComponent<Runner>();
    a->StartCoroutine(a->Forever("a"));
    b->StartCoroutine(b->Forever("b"));
    world.Step(1);
    a->GetGameObject()->SetActive(false);
    world.Step(2);
    // Activating the object again does not revive the stopped routine: the journal of a keeps its
    // one entry from frame 1, while b gains one in each of the four frames.
    a->GetGameObject()->SetActive(true);
    world.Step(1);
    EXPECT_EQ(a->Journal, std::vector<std::string>{"a"});
    EXPECT_EQ(b->Journal.size(), 4u);
    EXPECT_EQ(world.GetScene().Routines().ActiveCount(), 1);
}

TEST(Routine, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    testing_support::TestWorld world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Failing());
    r->StartCoroutine(r->Forever("alive"));
    world.Step(3);
    // One entry for each of the three frames: the throw in the neighbouring routine during frame 1
    // costs this one nothing.
    EXPECT_EQ(r->Journal.size(), 3u);
    EXPECT_EQ(world.Log().Count("picture not found"), 1);
    EXPECT_EQ(world.GetScene().Routines().ActiveCount(), 1);
}

TEST(Routine, NestedRoutineRunsToItsEndAndPassesExceptionsUp) {
    testing_support::TestWorld world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    r->StartCoroutine(r->OuterCatches());
    world.Step(2);
    EXPECT_EQ(r->Journal, (std::vector<std::string>{"inner", "outer", "caught inner failed"}));
}

// Hand-overs go back through the runner: a long chain of awaited routines that end at once,
// or a deep nest of them, neither overflows the stack nor spreads over frames.
TEST(Routine, ManyHandOversRunInOneFrameWithoutGrowingTheStack) {
    testing_support::TestWorld world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Chain(200000));
    // No frame has been stepped yet, so the whole chain ran inside StartCoroutine.
    EXPECT_EQ(r->Steps, 200000);
    EXPECT_EQ(r->Journal, std::vector<std::string>{"chain"});
    r->Steps = 0;
    r->StartCoroutine(r->Deep(20000));
    EXPECT_EQ(r->Steps, 0);
    world.Step(1);
    EXPECT_EQ(r->Steps, 20001);
}

TEST(Routine, StopCoroutineAndDestroyEndIt) {
    testing_support::TestWorld world;
    Runner* r = MakeRunner();
    Coroutine c = r->StartCoroutine(r->Forever("x"));
    world.Step(1);
    r->StopCoroutine(c);
    world.Step(1);
    EXPECT_EQ(r->Journal.size(), 1u);
    // Started and then destroyed with no frame between them, so the routine is still at its first
    // wait when its object goes.
    r->StartCoroutine(r->Forever("y"));
    Destroy(r->GetGameObject());
    world.Step(2);
    EXPECT_EQ(world.GetScene().Routines().ActiveCount(), 0);
}

// Scheduled calls of a component's own methods.
class Scheduler : public Component {
public:
    std::vector<std::string> Journal;
    void Flip() { Journal.push_back("Flip@" + std::to_string(Time::FrameCount())); }
    void Close() { Journal.push_back("Close"); }
    void Chain() {
        Journal.push_back("Chain");
        // A call scheduled while another scheduled call runs. With zero delay it must still wait
        // for a later frame, or a method that schedules itself this way could keep one frame busy
        // forever.
        Invoke(&Scheduler::Flip, 0);
    }
};

TEST(Invoke, ZeroDelayRunsOnALaterFrameNeverInline) {
    testing_support::TestWorld world;
    auto* s = GameObject::Create("card")->AddComponent<Scheduler>();
    world.Step(1);
    s->Invoke(&Scheduler::Flip, 0);
    EXPECT_TRUE(s->Journal.empty());
    EXPECT_TRUE(s->IsInvoking(&Scheduler::Flip));
    world.Step(1);
    EXPECT_EQ(s->Journal, std::vector<std::string>{"Flip@2"});
    EXPECT_FALSE(s->IsInvoking(&Scheduler::Flip));
    // Scheduled from inside a scheduled call: still a later frame.
    s->Journal.clear();
    // Chain runs in frame 3 and schedules Flip, which therefore runs in frame 4.
    s->Invoke(&Scheduler::Chain, 0);
    world.Step(1);
    world.Step(1);
    EXPECT_EQ(s->Journal, (std::vector<std::string>{"Chain", "Flip@4"}));
}

TEST(Invoke, DelayCancelAndAMethodOfAnotherClass) {
    testing_support::TestWorld world(0.1);
    auto* s = GameObject::Create("card")->AddComponent<Scheduler>();
    s->Invoke(&Scheduler::Flip, 0.35f);
    s->Invoke(&Scheduler::Close, 0.1f);
    s->Invoke(&Scheduler::Close, 0.2f);
    // One cancel removes both waiting calls of Close and leaves Flip alone.
    s->CancelInvoke(&Scheduler::Close);
    EXPECT_FALSE(s->IsInvoking(&Scheduler::Close));
    EXPECT_TRUE(s->IsInvoking(&Scheduler::Flip));
    EXPECT_TRUE(s->IsInvoking());
    // Game time reaches 0.3, short of the 0.35 delay. The next step brings 0.4, so Flip runs in
    // frame 4.
    world.Step(3);
    EXPECT_TRUE(s->Journal.empty());
    world.Step(1);
    EXPECT_EQ(s->Journal, std::vector<std::string>{"Flip@4"});
    // A component asked to run a method its class does not have refuses, with one log line.
    struct Other : Component {};
    Component* other = GameObject::Create("other")->AddComponent<Other>();
    other->Invoke(&Scheduler::Flip, 0);
    EXPECT_FALSE(other->IsInvoking());
    EXPECT_EQ(world.Log().Count("No call scheduled"), 1) << world.Log().All();
}

TEST(Invoke, EachMethodIsItsOwnCallAndAnInheritedMethodIsTheSameUnderEitherClass) {
    testing_support::TestWorld world;
    struct Base : Component {
        std::string Journal;
        void A() { Journal += 'a'; }
        void B() { Journal += 'b'; }
    };
    struct Derived : Base {
        void C() { Journal += 'c'; }
    };
    auto* d = GameObject::Create("card")->AddComponent<Derived>();
    const struct {
        // B is declared in Base, so &Derived::B has the type of a Base member pointer and fits
        // this field. The second case cancels through that spelling what was scheduled as
        // &Base::B, leaving "ac".
        void (Base::*Cancelled)();
        const char* Left;
    } cases[] = {{&Base::A, "bc"}, {&Derived::B, "ac"}};
    for (const auto& c : cases) {
        d->Journal.clear();
        d->Invoke(&Derived::A, 0);
        d->Invoke(&Base::B, 0);
        d->Invoke(&Derived::C, 0);
        d->CancelInvoke(c.Cancelled);
        EXPECT_FALSE(d->IsInvoking(c.Cancelled));
        world.Step(1);
        EXPECT_EQ(d->Journal, c.Left);
    }
}

TEST(Invoke, CallsOfADestroyedComponentNeverRun) {
    testing_support::TestWorld world;
    auto* s = GameObject::Create("card")->AddComponent<Scheduler>();
    s->Invoke(&Scheduler::Flip, 0.05f);
    Destroy(s->GetGameObject());
    world.Step(10);
    // An empty queue shows that the call was dropped with its component and is not merely waiting.
    EXPECT_EQ(world.GetScene().Invokes().PendingCount(), 0u);
}

TEST(Invoke, ARateShorterThanAFrameCatchesUpInDueOrder) {
    testing_support::TestWorld world(1.0 / 8);  // every time below is exact in binary
    struct Ticker : Component {
        std::string Journal;
        void Slow() { Journal += 'S'; }
        void Fast() { Journal += 'f'; }
    };
    auto* t = GameObject::Create("clock")->AddComponent<Ticker>();
    t->InvokeRepeating(&Ticker::Slow, 0, 1.0f / 16);
    // In sixty-fourths of a second Slow is due at 0, 4, 8 and Fast at 1, 3, 5, 7 within the first
    // frame, which spans 8. Sorted by due time, that reads S f f S f f S.
    t->InvokeRepeating(&Ticker::Fast, 1.0f / 64, 1.0f / 32);
    world.Step(1);  // due at 0, 1, 3, 4, 5, 7, 8 sixty-fourths
    EXPECT_EQ(t->Journal, "SffSffS");
    world.Step(7);  // one second in all
    // Slow is due at 0, 4 and so on to 64, both ends included, which makes 17. Fast is due at the
    // odd numbers from 1 to 63, which makes 32.
    EXPECT_EQ(std::count(t->Journal.begin(), t->Journal.end(), 'S'), 17);
    EXPECT_EQ(std::count(t->Journal.begin(), t->Journal.end(), 'f'), 32);
    t->CancelInvoke(&Ticker::Fast);
    t->Journal.clear();
    // This frame covers 65 to 72, where Slow is due at 68 and 72.
    world.Step(1);
    EXPECT_EQ(t->Journal, "SS");
}

TEST(Time, DeltaIsClampedAndScaledWhileUnscaledIsNot) {
    testing_support::TestWorld world;
    // A frame of 2 s counts as a third of a second of game time, while the unscaled delta keeps
    // the full 2 s.
    world.GetEngine().RunFrame(2.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Time::SetTimeScale(0.5f);
    world.GetEngine().RunFrame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    // Game time adds up the clamped and scaled deltas: a third from the first frame, then 0.1
    // times 0.5.
    EXPECT_NEAR(Time::GameTime(), 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 2u);
    Time::SetTimeScale(1);
}

}  // namespace

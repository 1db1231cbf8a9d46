/*
 * Checks how long the engine says its loop may sleep before the next frame: infinity when nothing
 * is pending, 0 when a frame is due at once, otherwise the time to the soonest event. A Waiter
 * component sets up the pending thing, a frame runs, and SecondsUntilNextFrame() is read. The time
 * scale is shared by the whole process, so a case that stops game time must not leave it stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();

// Sets up what the next frames wait for, and may act in each Update.
class Waiter : public Component {
public:
    // May be left empty, and then Update does nothing.
    std::function<void(Waiter&)> EachUpdate;
    bool Flag = false;

    void Tick() {}
    void Update() override {
        if (EachUpdate) EachUpdate(*this);
    }
    Routine Game(float s) { co_await WaitForSeconds{s}; }
    Routine Real(float s) { co_await WaitForSecondsRealtime{s}; }
    Routine EveryFrame() {
        for (;;) co_await NextFrame{};
    }
    Routine Until() {
        // Flag stays false in these tests, so the condition remains pending and has to be tested
        // each frame.
        co_await WaitUntil{[this] { return Flag; }};
    }
};

struct DeadlineCase {
    std::string Name;
    std::function<void(Waiter&)> Setup;  // run between frames
    // A range, because the frame run after Setup may already have used up one step: 0.2 s less
    // 0.01 s is 0.19. Equal values mean the answer is exact.
    double Low, High;                    // what the loop may wait, in real seconds
};

TEST(FrameDeadline, TheLoopWaitsForTheSoonestThingThatCanChangeTheScreen) {
    // One frame moves game time by no more than this, so the loop cannot sleep through a 5 s game
    // wait in one go.
    const double cap = Time::MAX_DELTA;
    const DeadlineCase cases[] = {
        {"nothing pending", [](Waiter&) {}, NEVER, NEVER},
        {"a long game wait is cut to the clamp", [](Waiter& w) { w.StartCoroutine(w.Game(5)); },
         cap, cap},
        {"a short game wait", [](Waiter& w) { w.StartCoroutine(w.Game(0.2f)); }, 0.19, 0.2},
        {"game time stands still",
         [](Waiter& w) {
             // With a scale of 0 the game wait never comes nearer, so it gives the loop no reason
             // to wake.
             Time::SetTimeScale(0);
             w.StartCoroutine(w.Game(0.2f));
         },
         NEVER, NEVER},
        {"a real-time wait while game time stands still",
         [](Waiter& w) {
             Time::SetTimeScale(0);
             w.StartCoroutine(w.Real(0.2f));
         },
         0.19, 0.2},
        {"a routine that resumes every frame", [](Waiter& w) { w.StartCoroutine(w.EveryFrame()); },
         0, 0},
        {"a condition to test", [](Waiter& w) { w.StartCoroutine(w.Until()); }, 0, 0},
        {"a scheduled call", [](Waiter& w) { w.Invoke(&Waiter::Tick, 0.25f); }, 0.24, 0.25},
        {"a cancelled call",
         [](Waiter& w) {
             w.Invoke(&Waiter::Tick, 0.25f);
             w.CancelInvoke(&Waiter::Tick);
         },
         NEVER, NEVER},
        {"a frame asked for in Update",
         [](Waiter& w) { w.EachUpdate = [](Waiter&) { Time::RequestFrameWithin(0.05); }; }, 0.05,
         0.05},
        {"the scene changed in the frame",
         [](Waiter& w) {
             // Marked during the frame itself, so the change calls for another frame straight
             // away.
             w.EachUpdate = [](Waiter& self) { self.GetGameObject()->GetScene()->MarkChanged(); };
         },
         0, 0},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testing_support::TestWorld world(0.01);
        Waiter* w = GameObject::Create("waiter")->AddComponent<Waiter>();
        // Gets the waiter's creation out of the way, so only what Setup adds is measured.
        world.Step(2);
        c.Setup(*w);
        world.Step(1);
        const double wait = world.GetEngine().SecondsUntilNextFrame();
        if (std::isinf(c.Low)) {
            EXPECT_TRUE(std::isinf(wait)) << wait;
        } else {
            EXPECT_GE(wait, c.Low - 1e-6);
            EXPECT_LE(wait, c.High + 1e-6);
        }
        // Undoes the cases that set the scale to 0, before the next world is made.
        Time::SetTimeScale(1);
    }
}

TEST(FrameDeadline, AFrameAskedForIsForgottenWhenTheNextFrameBegins) {
    testing_support::TestWorld world;
    Waiter* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    int asks = 1;
    w->EachUpdate = [&asks](Waiter&) {
        // Asks in the first Update only: `asks` goes from 1 to 0, and the second Update finds it
        // no longer above 0.
        if (asks-- > 0) Time::RequestFrameWithin(0.1);
    };
    world.Step(1);
    // The full 0.1 s is left, with no frame step taken off; after one more frame without a request
    // the answer is infinity again.
    EXPECT_DOUBLE_EQ(world.GetEngine().SecondsUntilNextFrame(), 0.1);
    world.Step(1);
    EXPECT_TRUE(std::isinf(world.GetEngine().SecondsUntilNextFrame()));
}

}  // namespace

/*
 * Exercises the game-wide events from both ends: operations called by name on an EventsManager
 * component, and raises made directly on GameEvents. The later tests pin down the subscriber list
 * itself, namely duplicates, removal one at a time and additions made while a raise is running.
 * Since the events outlive each test, every test that subscribes must also let go.
 */
#include <gtest/gtest.h>

#include "engine/core/Connections.h"
#include "shell/EventsManager.h"
#include "shell/GameEvents.h"
#include "tests/support/TestWorld.h"

namespace {

struct Counter {
    int Calls = 0;
    void Hit() { ++Calls; }
};

TEST(GameEventsTest, EachButtonOperationRaisesItsEvent) {
    testing_support::TestWorld world;
    auto* em = engine::GameObject::Create("Events")->AddComponent<EventsManager>();
    std::vector<std::string> heard;
    engine::Connections listening;
    listening += GameEvents::OnContinueAction.Connect([&] { heard.push_back("continue"); });
    listening += GameEvents::OnRestartAction.Connect([&] { heard.push_back("restart"); });
    listening += GameEvents::OnSkipAction.Connect([&] { heard.push_back("skip"); });
    listening += GameEvents::OnPauseAction.Connect([&] { heard.push_back("pause"); });
    for (const char* op : {"HandleContinue", "HandleRestart", "HandleSkip", "HandlePause"})
        EXPECT_TRUE(em->CallOperation(op));
    GameEvents::NextLevel();  // reaches nobody
    GameEvents::HintAction();
    EXPECT_EQ(heard, (std::vector<std::string>{"continue", "restart", "skip", "pause"}));
}

TEST(GameEventsTest, RaisingWithNoSubscriberDoesNothing) {
    // The count is already 1 although this test has subscribed nothing, so it cannot be read as
    // the number of listeners added by callers.
    EXPECT_EQ(GameEvents::OnRestartAction.Count(), 1u);
    EXPECT_NO_THROW(GameEvents::RestartAction());
    EXPECT_NO_THROW(GameEvents::ContinueAction());
}

TEST(GameEventsTest, TheSameCallbackTwiceRunsTwiceAndOneUnsubscribeRemovesOne) {
    Counter c;
    GameEvents::OnSkipAction.Subscribe(&c, &Counter::Hit);
    GameEvents::OnSkipAction.Subscribe(&c, &Counter::Hit);
    GameEvents::SkipAction();
    EXPECT_EQ(c.Calls, 2);
    // Removes one of the two equal entries, so the next raise adds one call, from 2 to 3. After
    // the second removal the total stays at 3.
    GameEvents::OnSkipAction.Unsubscribe(&c, &Counter::Hit);
    GameEvents::SkipAction();
    EXPECT_EQ(c.Calls, 3);
    GameEvents::OnSkipAction.Unsubscribe(&c, &Counter::Hit);
    GameEvents::SkipAction();
    EXPECT_EQ(c.Calls, 3);
}

TEST(GameEventsTest, ASubscriberAddedDuringARaiseHearsOnlyTheNextRaise) {
    Counter late;
    bool added = false;
    GameEvents::OnRestartAction.Subscribe(&added, [&] {
        // The flag limits this to the first raise. Otherwise the second raise would subscribe the
        // counter again and leave an entry behind after the single removal below.
        if (!added) GameEvents::OnRestartAction.Subscribe(&late, &Counter::Hit);
        added = true;
    });
    GameEvents::RestartAction();
    EXPECT_EQ(late.Calls, 0);
    GameEvents::RestartAction();
    EXPECT_EQ(late.Calls, 1);
    // The address of the flag serves as the subscriber's key, which lets the lambda be removed
    // without naming it. Both removals must happen before the locals go out of scope.
    GameEvents::OnRestartAction.Unsubscribe(&added);
    GameEvents::OnRestartAction.Unsubscribe(&late, &Counter::Hit);
}

}  // namespace

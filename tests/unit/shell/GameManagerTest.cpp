/*
 * Pins down how GameManager moves between states and maintains LastStates, the history that going
 * back relies on. Tables of steps and rules set a state or go back, then compare the current state
 * and the whole history. Other tests watch the two events, the log, the block flag and the back
 * key. State and history are shared by the process, so the fixture resets them before it starts
 * listening.
 */
#include <gtest/gtest.h>

#include "engine/core/Connections.h"
#include "engine/input/Input.h"
#include "shell/GameManager.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TestWorld.h"

namespace {

using GS = GameState;

class GameManagerTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetProcessState();
        heard += GameManager::OnGameStateChanged.Connect([this](GS a, GS b) {
            changes.push_back({a, b});
        });
        heard += GameManager::SpecificLastState.Connect([this] { ++backs; });
    }
    testing_support::TestWorld world;
    // Pairs hold the state left and the state entered, in that order.
    std::vector<std::pair<GS, GS>> changes;
    engine::Connections heard;
    int backs = 0;
};

// Each step either sets a state or (Back) presses the back key; then state and history.
struct Step {
    bool Back;
    GS Set;
    GS State;
    std::vector<GS> History;
};

// History is not simply a list of visited states. Going from Packages to GamePlay drops Home and
// leaves {None}, and the change to Pause keeps that last entry. Back from Pause then gives Home,
// although the history holds only None. Likewise back from Levels gives Packages while the history
// is {None}, so the target does not always come from the list.
TEST_F(GameManagerTest, TheTypicalSequenceKeepsTheHistoryTheBackKeyNeeds) {
    auto set = [](GS s, GS st, std::vector<GS> h) { return Step{false, s, st, std::move(h)}; };
    auto back = [&](GS st, std::vector<GS> h) { return Step{true, GS::None, st, std::move(h)}; };
    const std::vector<Step> steps = {
        set(GS::Home, GS::Home, {GS::None}),
        set(GS::Packages, GS::Packages, {GS::None, GS::Home}),
        set(GS::GamePlay, GS::GamePlay, {GS::None}),
        set(GS::Pause, GS::Pause, {GS::None}),
        back(GS::Home, {GS::None}),
        set(GS::Settings, GS::Settings, {GS::None, GS::Home}),
        set(GS::Languages, GS::Languages, {GS::None, GS::Home, GS::Settings}),
        back(GS::Settings, {GS::None, GS::Home}),
        back(GS::Home, {GS::None}),
        set(GS::Statistics, GS::Statistics, {GS::None, GS::Home}),
        set(GS::Levels, GS::Levels, {GS::None}),
        back(GS::Packages, {GS::None}),
        back(GS::Home, {GS::None}),
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].Back) {
            GameManager::ToLastState();
        } else {
            GameManager::SetGameState(steps[i].Set);
        }
        EXPECT_EQ(GameManager::GetGameState(), steps[i].State) << "step " << i;
        EXPECT_EQ(GameManager::LastStates, steps[i].History) << "step " << i;
    }
}

// Pushes tells whether leaving Left for Next appends Left to the history; false means the newest
// entry is removed instead.
struct RuleCase {
    GS Left;
    std::vector<GS> HistoryBefore;
    GS Next;
    bool Pushes;
};

// The target alone does not decide the outcome. EndGame to GamePlay pushes when the history ends
// in Home but pops when it ends in Packages. The value cast from 42 pushes, as Home does.
TEST_F(GameManagerTest, LeavingAStatePushesOrPopsByItsRule) {
    const std::vector<GS> nh = {GS::None, GS::Home};
    const std::vector<GS> np = {GS::None, GS::Packages};
    const std::vector<RuleCase> cases = {
        {GS::Settings, nh, GS::Languages, true},    {GS::Settings, nh, GS::Home, false},
        {GS::Settings, nh, GS::Pause, false},       {GS::Packages, nh, GS::Levels, true},
        {GS::Packages, nh, GS::GamePlay, false},    {GS::Pause, nh, GS::Settings, true},
        {GS::Pause, nh, GS::GamePlay, false},       {GS::Pause, nh, GS::Levels, false},
        {GS::LevelClear, np, GS::Rank, true},       {GS::LevelClear, nh, GS::Packages, true},
        {GS::LevelClear, np, GS::Home, false},      {GS::EndGame, np, GS::Rate, true},
        {GS::EndGame, nh, GS::GamePlay, true},      {GS::EndGame, np, GS::GamePlay, false},
        {GS::LeaderBoards, nh, GS::Settings, true}, {GS::LeaderBoards, nh, GS::Home, false},
        {GS::GamePlay, nh, GS::Pause, false},       {GS::Levels, nh, GS::Packages, false},
        {GS::Home, nh, GS::Settings, true},         {static_cast<GS>(42), nh, GS::Home, true},
    };
    for (const auto& c : cases) {
        testing_support::ResetProcessState();
        GameManager::SetGameState(c.Left);
        // Must follow the change to Left, because that change edits the history too and would
        // spoil the prepared one.
        GameManager::LastStates = c.HistoryBefore;
        GameManager::SetGameState(c.Next);
        auto expected = c.HistoryBefore;
        if (c.Pushes) {
            expected.push_back(c.Left);
        } else if (expected.size() > 1) {
            expected.pop_back();
        }
        EXPECT_EQ(GameManager::LastStates, expected)
            << ToString(c.Left) << " -> " << ToString(c.Next);
    }
}

TEST_F(GameManagerTest, SettingTheSameStateAgainDoesNothing) {
    GameManager::SetGameState(GS::Home);
    // The first change to Home logs and announces as usual, so both records are emptied to show
    // only what the repeated call does.
    world.Log().Clear();
    changes.clear();
    GameManager::SetGameState(GS::Home);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(world.Log().Lines().empty());
    EXPECT_EQ(GameManager::LastStates, std::vector<GS>{GS::None});
}

TEST_F(GameManagerTest, TheFirstChangeLogsTheHistoryAndAnnouncesIt) {
    // The history is a debug line: the console shows it only with --verbose.
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    GameManager::SetGameState(GS::Home);
    // Set back before the assertions, since a failing ASSERT leaves the function at once and would
    // keep the Debug level for later tests.
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].Level, engine::LogLevel::Debug);
    // The line matches the one-entry history after the change, with a space following the name.
    EXPECT_EQ(world.Log().Lines()[0].Text, "None ");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(GS::None, GS::Home));
}

TEST_F(GameManagerTest, BackAtHomeOnlyRaisesSpecificLastState) {
    GameManager::SetGameState(GS::Home);
    changes.clear();
    GameManager::ToLastState();
    EXPECT_EQ(GameManager::GetGameState(), GS::Home);
    EXPECT_TRUE(changes.empty());
    // Home has nowhere to go back to, so no change is announced, yet listeners still learn of the
    // request.
    EXPECT_EQ(backs, 1);
}

TEST_F(GameManagerTest, BackFromGamePlayIsAPauseStateAndRaisesAfterTheChange) {
    GameManager::SetGameState(GS::GamePlay);
    std::vector<std::string> order;
    {
        engine::Connections listening;
        listening +=
            GameManager::OnGameStateChanged.Connect([&](GS, GS) { order.push_back("change"); });
        listening += GameManager::SpecificLastState.Connect([&] { order.push_back("back"); });
        GameManager::ToLastState();
    }
    EXPECT_EQ(GameManager::GetGameState(), GS::Pause);
    EXPECT_EQ(order, (std::vector<std::string>{"change", "back"}));
}

TEST_F(GameManagerTest, BlockedChangesIgnoreSettersAndBackButStillRaiseTheBackEvent) {
    GameManager::SetGameState(GS::Packages);
    GameManager::SetBlockChangeGameState(true);
    GameManager::SetGameState(GS::Levels);
    // The block stops the move but not SpecificLastState, so a listener cannot take that event as
    // proof that the state changed.
    GameManager::ToLastState();
    GameManager::SetBlockChangeGameState(false);
    EXPECT_EQ(GameManager::GetGameState(), GS::Packages);
    EXPECT_EQ(backs, 1);
}

TEST_F(GameManagerTest, BackWithAnEmptyHistoryGoesHome) {
    GameManager::SetGameState(GS::Rate);
    // Emptied by hand, as the changes above keep at least one entry. Going back must then fall
    // back to Home instead of reading a last element that does not exist.
    GameManager::LastStates.clear();
    GameManager::ToLastState();
    EXPECT_EQ(GameManager::GetGameState(), GS::Home);
}

TEST_F(GameManagerTest, TheBackKeyIsReadAfterTheFrameUpdates) {
    // The other tests call the class directly; this one needs a component in the scene, because
    // the key is read as frames run.
    engine::GameObject::Create("GM")->AddComponent<GameManager>();
    GameManager::SetGameState(GS::Home);
    GameManager::SetGameState(GS::Packages);
    engine::Input::KeyDown(engine::KeyCode::Escape);
    world.Step();
    EXPECT_EQ(GameManager::GetGameState(), GS::Packages) << "a press alone is no back request";
    // The release completes the request: Packages stays through the frame with the press, and the
    // frame after the release goes to Home with exactly one back event.
    engine::Input::KeyUp(engine::KeyCode::Escape);
    world.Step();
    EXPECT_EQ(GameManager::GetGameState(), GS::Home);
    EXPECT_EQ(backs, 1);
}

TEST_F(GameManagerTest, StateNamesParseIgnoringCase) {
    EXPECT_EQ(ParseGameState("gameplay"), GS::GamePlay);
    EXPECT_EQ(ParseGameState("ENDGAME"), GS::EndGame);
    EXPECT_EQ(ParseGameState("GamePlatformMessage"), GS::GamePlatformMessage);
    // An unknown name gives an empty optional rather than some default state, so callers can tell
    // it from a real None.
    EXPECT_EQ(ParseGameState("Nowhere"), std::nullopt);
    EXPECT_EQ(ParseGameState(""), std::nullopt);
}

}  // namespace

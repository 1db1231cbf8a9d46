// Changes to what a frame pass walks, made by the walk itself: frame hooks that remove hooks,
// components disabled and enabled again during the Update pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HookJournal.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::HookJournal;

namespace {

TEST(FrameHooks, AHookRemovedDuringAPassLeavesTheOthersOfThePhaseRunning) {
    testing_support::TestWorld world;
    Engine& engine = world.GetEngine();
    std::vector<std::string> journal;
    Engine::HookId self = 0;
    Engine::HookId later = 0;
    // The first removes itself, as the event system does when it is disabled; the second
    // removes a later one, which then must not run.
    self = engine.AddHook(FramePhase::Input, [&] {
        journal.push_back("self");
        engine.RemoveHook(self);
    });
    engine.AddHook(FramePhase::Input, [&] {
        journal.push_back("next");
        engine.RemoveHook(later);
    });
    later = engine.AddHook(FramePhase::Input, [&] { journal.push_back("later"); });
    engine.AddHook(FramePhase::Input, [&] { journal.push_back("last"); });
    world.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "next", "last", "next", "last"}));
}

// A's Update switches a component off and on again; the switched one keeps its place.
struct ReenableCase {
    const char* Name;
    const char* Target;  // "A", "B" (after A) or "Z" (before A)
    std::vector<std::string> Expected;
};

class UpdatePass : public testing::TestWithParam<ReenableCase> {};

TEST_P(UpdatePass, AComponentDisabledAndReenabledGetsOneUpdateThatFrame) {
    HookJournal::Journal journal;
    testing_support::TestWorld world;
    auto* z = GameObject::Create("Z")->AddComponent<HookJournal>(&journal);
    auto* a = GameObject::Create("A")->AddComponent<HookJournal>(&journal);
    auto* b = GameObject::Create("B")->AddComponent<HookJournal>(&journal);
    world.Step(1);
    journal.clear();
    HookJournal* target = GetParam().Target[0] == 'A' ? a : GetParam().Target[0] == 'B' ? b : z;
    a->On["Update"] = [target] {
        target->SetEnabled(false);
        target->SetEnabled(true);
    };
    world.Step(1);
    EXPECT_EQ(journal, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UpdatePass,
    testing::Values(ReenableCase{"LaterComponent",
                                 "B",
                                 {"Z:Update", "A:Update", "B:OnDisable", "B:OnEnable", "B:Update",
                                  "Z:LateUpdate", "A:LateUpdate", "B:LateUpdate"}},
                    ReenableCase{"EarlierComponent",
                                 "Z",
                                 {"Z:Update", "A:Update", "Z:OnDisable", "Z:OnEnable", "B:Update",
                                  "Z:LateUpdate", "A:LateUpdate", "B:LateUpdate"}},
                    ReenableCase{"Itself",
                                 "A",
                                 {"Z:Update", "A:Update", "A:OnDisable", "A:OnEnable", "B:Update",
                                  "Z:LateUpdate", "A:LateUpdate", "B:LateUpdate"}}),
    [](const testing::TestParamInfo<ReenableCase>& info) { return info.param.Name; });

}  // namespace

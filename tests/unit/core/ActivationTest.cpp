// Activation of a subtree: what a hook sees while the engine walks it, and hooks that change
// activation while it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/HookJournal.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::HookJournal;

namespace {

// A child's component with a routine that notes when it starts and when it resumes.
class Blinker : public Component {
public:
    explicit Blinker(std::vector<std::string>* journal) : _journal(journal) {}
    // The name is taken by value because it is used again after the wait, when the caller's string
    // may be gone. The coroutine keeps its own copy.
    Routine Blink(std::string who) {
        _journal->push_back(who + " started");
        // The part above runs inside StartCoroutine itself, so "started" is noted before that call
        // returns; the rest runs in a later frame.
        co_await NextFrame{};
        _journal->push_back(who + " resumed");
    }
    // A component may start a routine from its own Awake.
    void Awake() override { StartCoroutine(Blink("own Awake")); }

private:
    std::vector<std::string>* _journal;
};

// A panel that builds on its children as it wakes: the whole subtree is active already.
class Panel : public Component {
public:
    explicit Panel(std::vector<std::string>* journal) : _journal(journal) {}
    void Awake() override { Look("Awake"); }
    void OnEnable() override { Look("OnEnable"); }

private:
    // Notes what the hook can see of the subtree, then starts a routine on the child's component,
    // whose own Awake has not run yet. The object needs a child before it is activated, since
    // child 0 is used without a check.
    void Look(const std::string& hook) {
        GameObject* child = GetGameObject()->GetChild(0);
        const size_t found = GetGameObject()->GetComponentsInChildren<Blinker>().size();
        _journal->push_back(hook + (child->ActiveInHierarchy() ? ": child active" : ": inactive"));
        _journal->push_back(hook + ": " + std::to_string(found) + " blinker(s)");
        auto* blinker = child->GetComponent<Blinker>();
        if (blinker) blinker->StartCoroutine(blinker->Blink(hook));
    }
    std::vector<std::string>* _journal;
};

TEST(Activation, ParentHooksSeeTheWholeSubtreeActiveAndStartItsRoutines) {
    std::vector<std::string> journal;
    testing_support::TestWorld world;
    GameObject* panel = GameObject::Create("Panel");
    // With the panel off, adding the components runs no hook, and the whole subtree can be built
    // before anything wakes.
    panel->SetActive(false);
    GameObject* ghost = GameObject::Create("Ghost", panel->GetTransform());
    panel->AddComponent<Panel>(&journal);
    ghost->AddComponent<Blinker>(&journal);
    EXPECT_TRUE(journal.empty());

    panel->SetActive(true);
    // The parent gets both its hooks before the child gets its Awake. Each "started" follows
    // directly on the hook that started the routine, since a routine runs at once up to its first
    // wait.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake: child active", "Awake: 1 blinker(s)",
                                                 "Awake started", "OnEnable: child active",
                                                 "OnEnable: 1 blinker(s)", "OnEnable started",
                                                 "own Awake started"}));
    EXPECT_EQ(world.Log().Count("Routine not started"), 0);
    journal.clear();
    // One frame resumes all three routines, in the order in which they were started.
    world.Step(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Awake resumed", "OnEnable resumed", "own Awake resumed"}));
}

TEST(Activation, RoutinesStartedBeforeTheComponentWokeStopWhenItsObjectGoesAway) {
    std::vector<std::string> journal;
    testing_support::TestWorld world;
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    GameObject* ghost = GameObject::Create("Ghost", panel->GetTransform());
    auto* blinker = ghost->AddComponent<Blinker>(&journal);
    // The reactions set below capture locals by reference, which is fine as long as the hooks run
    // before the test returns.
    auto* first = panel->AddComponent<HookJournal>(&journal);
    // The panel's Awake starts the child's routine, then its OnEnable switches the child off.
    first->On["Awake"] = [&] { blinker->StartCoroutine(blinker->Blink("early")); };
    first->On["OnEnable"] = [&] { ghost->SetActive(false); };
    panel->SetActive(true);
    world.Step(2);
    // Neither "early resumed" nor "own Awake started" may appear: the routine stops with its
    // object, and the child is switched off before the walk reaches its Awake.
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:Awake", "early started", "Panel:OnEnable",
                                                 "Panel:Start", "Panel:Update", "Panel:LateUpdate",
                                                 "Panel:Update", "Panel:LateUpdate"}));
    // The routine has to be removed, not merely held back until the child is shown again.
    EXPECT_EQ(world.GetScene().Routines().ActiveCount(), 0);
}

// Hooks that change the activation of an ancestor while the engine (de)activates the subtree.
struct ActivationCase {
    // Name becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* Name;
    bool PanelStartsActive;
    const char* Hook;        // the hook of child A that reacts
    bool PanelActiveInHook;  // what A's hook sets the panel to
    bool Switch;             // what the test then sets the panel to
    std::vector<std::string> Expected;
    bool EndsActive;
};

class ActivationHooks : public testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationHooks, TheWalkStopsWhereTheSubtreeIsNoLongerToChange) {
    const ActivationCase& param = GetParam();
    HookJournal::Journal journal;
    testing_support::TestWorld world;
    GameObject* panel = GameObject::Create("P");
    // The starting state decides what the first step uses up: an active panel gets Awake, OnEnable
    // and Start done there, an inactive one keeps them for the switch.
    panel->SetActive(param.PanelStartsActive);
    GameObject* a = GameObject::Create("A", panel->GetTransform());
    GameObject* b = GameObject::Create("B", panel->GetTransform());
    auto* journalA = a->AddComponent<HookJournal>(&journal);
    b->AddComponent<HookJournal>(&journal);
    world.Step(1);
    journal.clear();

    // Set only after the first step, so that the hooks which ran while the subtree was set up did
    // not react.
    journalA->On[param.Hook] = [panel, &param] { panel->SetActive(param.PanelActiveInHook); };
    panel->SetActive(param.Switch);
    world.Step(1);
    EXPECT_EQ(journal, param.Expected);
    EXPECT_EQ(panel->ActiveInHierarchy(), param.EndsActive);
    EXPECT_EQ(a->ActiveInHierarchy(), param.EndsActive);
    EXPECT_EQ(b->ActiveInHierarchy(), param.EndsActive);
    // The component's own state is checked besides its object's, as B is the one the walk may not
    // have reached.
    EXPECT_EQ(b->GetComponent<HookJournal>()->IsActiveAndEnabled(), param.EndsActive);
}

// In the first case A is enabled, switches the panel off and gets OnDisable, while B is never
// reached and gets no hook. In the second, A is disabled and enabled again, B was never disabled,
// so it just goes on updating; neither gets a second Start. In the third, A is switched off during
// Awake, before OnEnable, so no OnDisable follows either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationHooks,
    testing::Values(
        ActivationCase{"ChildOnEnableDeactivatesTheParent",
                       false,
                       "OnEnable",
                       false,
                       true,
                       {"A:Awake", "A:OnEnable", "A:OnDisable"},
                       false},
        ActivationCase{
            "ChildOnDisableReactivatesTheParent",
            true,
            "OnDisable",
            true,
            false,
            {"A:OnDisable", "A:OnEnable", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"},
            true},
        ActivationCase{
            "ChildAwakeDeactivatesTheParent", false, "Awake", false, true, {"A:Awake"}, false}),
    [](const testing::TestParamInfo<ActivationCase>& info) { return info.param.Name; });

TEST(Activation, ASubtreeStoppedByItsOwnHookWakesNormallyWhenShownAgain) {
    HookJournal::Journal journal;
    testing_support::TestWorld world;
    GameObject* panel = GameObject::Create("P");
    panel->SetActive(false);
    GameObject* a = GameObject::Create("A", panel->GetTransform());
    GameObject* b = GameObject::Create("B", panel->GetTransform());
    // A switches the panel off in the middle of the first activation, before B has had its turn.
    // The list expected at the end has no further OnDisable, so the test relies on this reaction
    // not running the second time.
    a->AddComponent<HookJournal>(&journal)->On["OnEnable"] = [panel] { panel->SetActive(false); };
    b->AddComponent<HookJournal>(&journal);
    panel->SetActive(true);
    world.Step(1);
    journal.clear();
    panel->SetActive(true);
    world.Step(1);
    // A already had its Awake and gets only OnEnable, while B catches up with its Awake now. Both
    // still get Start, because the panel was off again before the first frame could give it to A.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "B:Start",
                                        "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

}  // namespace

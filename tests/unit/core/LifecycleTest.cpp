/*
 * Checks the order in which components get their hooks and what happens to objects when they are
 * shown, hidden, destroyed or carried across a scene load. The table of lifecycle cases runs small
 * scripts on a fresh world and compares the journal that Recorder components write. Some hooks
 * come directly from calls such as AddComponent and SetActive, others only when the world steps a
 * frame, so the place of each Step matters. A journal must be declared before its world, because
 * tearing the world down still calls hooks that write to it. Later tests cover references,
 * lookups, exceptions in Update, prefabs and messages that destroy their receiver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Records every hook as "name:Hook" into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal) : _journal(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    // The object's name is read at each call, so hooks that run during destruction still need
    // their object to be there.
    void Note(const char* hook) { _journal->push_back(GetGameObject()->GetName() + ":" + hook); }
    // Not owned; it must stay valid until the component's last hook has run.
    std::vector<std::string>* _journal;
};

struct LifecycleCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* Name;
    std::function<void(std::vector<std::string>&, testing_support::TestWorld&)> Run;
    // Compared before the world is torn down, so the hooks of the teardown itself do not belong in
    // it.
    std::vector<std::string> Expected;
};

class LifecycleOrder : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
    std::vector<std::string> journal;  // outlives the world, which still calls OnDisable
    testing_support::TestWorld world;
    GetParam().Run(journal, world);
    EXPECT_EQ(journal, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, LifecycleOrder,
    testing::Values(
        LifecycleCase{"ActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate",
                      [](auto& j, auto& w) {
                          GameObject::Create("a")->AddComponent<Recorder>(&j);
                          // Awake and OnEnable have already run inside AddComponent. The first
                          // frame adds Start, Update and LateUpdate, the second just the last two.
                          w.Step(2);
                      },
                      {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                       "a:LateUpdate"}},
        LifecycleCase{
            "InactiveObjectCreatesComponentWhenFirstShown",
            [](auto& j, auto& w) {
                GameObject* go = GameObject::Create("p");
                go->SetActive(false);
                // On an inactive object nothing is journalled, not even Awake, and the frame that
                // follows changes nothing. The marker proves that all hooks come after the object
                // is shown.
                go->AddComponent<Recorder>(&j);
                w.Step(1);
                j.push_back("--shown--");
                go->SetActive(true);
                w.Step(1);
            },
            {"--shown--", "p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}},
        LifecycleCase{"SubtreeActivatedLateWakesParentThenChildren",
                      [](auto& j, auto&) {
                          GameObject* root = GameObject::Create("root");
                          root->SetActive(false);
                          GameObject* child = GameObject::Create("child", root->GetTransform());
                          GameObject* hidden = GameObject::Create("hidden", child->GetTransform());
                          // Switched off on its own account, so activating the root does not reach
                          // it and its recorder journals nothing.
                          hidden->SetActive(false);
                          root->AddComponent<Recorder>(&j);
                          child->AddComponent<Recorder>(&j);
                          hidden->AddComponent<Recorder>(&j);
                          root->SetActive(true);
                      },
                      {"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}},
        LifecycleCase{"DeactivateCallsOnDisableOnceAndReactivateOnlyOnEnable",
                      [](auto& j, auto& w) {
                          GameObject* go = GameObject::Create("a");
                          go->AddComponent<Recorder>(&j);
                          w.Step(1);
                          go->SetActive(false);
                          // The object is already inactive, so this second call must not produce
                          // another OnDisable.
                          go->SetActive(false);
                          w.Step(1);
                          // Awake and Start belong to the component's first activation and are not
                          // repeated; the next frame goes straight to Update.
                          go->SetActive(true);
                          w.Step(1);
                      },
                      {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                       "a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}},
        LifecycleCase{"DestroyIsDeferredToFrameEndChildrenFirst",
                      [](auto& j, auto& w) {
                          GameObject* parent = GameObject::Create("parent");
                          GameObject* child = GameObject::Create("child", parent->GetTransform());
                          parent->AddComponent<Recorder>(&j);
                          child->AddComponent<Recorder>(&j);
                          // Drops the Awake and OnEnable entries, so the expected list begins at
                          // the request to destroy.
                          j.clear();
                          Destroy(parent);
                          j.push_back("--queued--");
                          // Both objects live through this whole frame, including their first
                          // Start. At its end OnDisable goes from parent to child, while OnDestroy
                          // goes from child to parent.
                          w.Step(1);
                      },
                      {"--queued--", "parent:Start", "child:Start", "parent:Update", "child:Update",
                       "parent:LateUpdate", "child:LateUpdate", "parent:OnDisable",
                       "child:OnDisable", "child:OnDestroy", "parent:OnDestroy"}},
        LifecycleCase{"BackgroundReachesActiveComponents",
                      [](auto& j, auto& w) {
                          GameObject::Create("a")->AddComponent<Recorder>(&j);
                          j.clear();
                          w.GetEngine().SetBackground(true);
                          // Without the background state these three frames would add Start,
                          // Update and LateUpdate entries between Pause and Resume.
                          w.Step(3);  // nothing runs while in the background
                          w.GetEngine().SetBackground(false);
                      },
                      {"a:Pause", "a:Resume"}}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.Name; });

TEST(Destroy, RefReadsEmptyOnlyAfterFrameEnd) {
    testing_support::TestWorld world;
    GameObject* go = GameObject::Create("card");
    Ref<GameObject> ref(go);
    Ref<Transform> transformRef(go->GetTransform());
    Destroy(go);
    // The request alone leaves the object alive and usable, so code later in the same frame can
    // still reach it through the reference.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->IsDestroyRequested());
    world.Step(1);
    EXPECT_FALSE(ref);
    // The transform goes with its object, so a reference to it empties although Destroy was never
    // called on the transform itself.
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

TEST(Destroy, ComponentAloneLeavesObject) {
    std::vector<std::string> journal;  // outlives the world, which still calls OnDisable
    testing_support::TestWorld world;
    GameObject* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>(&journal);
    Ref<Recorder> ref(rec);
    Destroy(rec);
    world.Step(1);
    EXPECT_FALSE(ref);
    // The object is still there to be asked, which shows that destroying a component does not take
    // its object along.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "a:OnDestroy");
}

TEST(Scene, KeepsMarkedObjectsAcrossLoadsAndFindsComponents) {
    std::vector<std::string> journal;  // outlives the world, which still calls OnDisable
    testing_support::TestWorld world;
    GameObject* kept = GameObject::Create("Manager");
    kept->AddComponent<Recorder>(&journal);
    DontDestroyOnLoad(kept);
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->GetTransform());
    GameObject* button = GameObject::Create("Button", panel->GetTransform());
    button->AddComponent<Recorder>(&journal);
    // The button's own switch stays on, but an inactive ancestor makes it count as inactive for
    // the searches below.
    panel->SetActive(false);

    // A lookup by path goes through inactive objects, while the searches by type skip them unless
    // Include::Inactive is given.
    EXPECT_EQ(world.GetScene().FindByPath("Canvas/Panel/Button"), button);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(Include::Inactive),
              button->GetComponent<Recorder>());
    // The one found is the recorder on Manager; the second, on the hidden button, appears only
    // with inactive ones included.
    EXPECT_EQ(world.GetScene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world.GetScene().FindObjectsOfType<Recorder>(Include::Inactive).size(), 2u);

    Ref<GameObject> canvasRef(canvas);
    world.GetScene().LoadScene([](Scene&) { GameObject::Create("Fresh"); });
    // No frame is stepped, so the load removes unmarked objects before it returns instead of
    // waiting for the frame's end.
    EXPECT_FALSE(canvasRef);
    EXPECT_EQ(world.GetScene().FindByPath("Manager"), kept);
    EXPECT_NE(world.GetScene().FindByPath("Fresh"), nullptr);
}

TEST(Scene, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("board missing"); }
    };
    struct Counter : Component {
        int Updates = 0;
        void Update() override { ++Updates; }
    };
    testing_support::TestWorld world;
    // Created first, so that its exception would be the one to keep the counter from its Update if
    // it ended the pass.
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("good")->AddComponent<Counter>();
    world.Step(3);
    EXPECT_EQ(counter->Updates, 3);
    // One log line per frame: a component that throws is not switched off but gets its Update
    // again in the next frame.
    EXPECT_EQ(world.Log().Count("board missing"), 3);
}

}  // namespace

#include "engine/core/Prefab.h"

namespace {

TEST(Prefab, EachInstantiationBuildsAFreshTreeUnderTheParent) {
    std::vector<std::string> journal;
    testing_support::TestWorld world;
    // The template is a function that builds the tree under the given parent and returns its root.
    // It runs once per Instantiate, which is why the two rows have different labels.
    const Prefab row("Row", [&journal](Transform* parent) {
        GameObject* go = GameObject::Create("Row", parent);
        GameObject::Create("Label", go->GetTransform());
        go->AddComponent<Recorder>(&journal);
        return go;
    });
    GameObject* list = GameObject::Create("List");
    GameObject* a = Instantiate(row, list->GetTransform());
    GameObject* b = Instantiate(row, list->GetTransform());
    EXPECT_NE(a, b);
    EXPECT_EQ(list->ChildCount(), 2u);
    EXPECT_NE(a->Find("Label"), b->Find("Label"));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Row:Awake", "Row:OnEnable", "Row:Awake", "Row:OnEnable"}));
    // A prefab without a build function yields null and a log line, so callers must be ready for a
    // null result.
    EXPECT_EQ(Instantiate(Prefab{}, list->GetTransform()), nullptr);
    EXPECT_EQ(world.Log().Count("empty template"), 1);
}

}  // namespace

namespace {

TEST(SendMessage, ReachesEveryComponentAndSurvivesOneDestroyingTheObject) {
    struct Finisher : Component {
        int Calls = 0;
        Finisher() {
            DefineOperation("Finish", [this] {
                // Counted first, because the component belongs to the object that the next call
                // destroys and must not be touched afterwards.
                ++Calls;
                DestroyImmediate(GetGameObject());
            });
        }
    };
    testing_support::TestWorld world;
    GameObject* go = GameObject::Create("panel");
    go->AddComponent<Finisher>();
    // With a second receiver on the same object, the message walk is not over when the first one
    // destroys what is being walked.
    go->AddComponent<Finisher>();
    Ref<GameObject> ref(go);
    EXPECT_TRUE(go->SendMessage("Finish"));
    // Already empty without a frame step, unlike after Destroy, which waits for the end of the
    // frame.
    EXPECT_FALSE(ref);
    GameObject* other = GameObject::Create("other");
    // No component here defines the operation, and the result says so.
    EXPECT_FALSE(other->SendMessage("Finish"));
}

}  // namespace
